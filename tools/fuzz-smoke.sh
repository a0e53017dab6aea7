#!/usr/bin/env bash
# Builds the fuzz targets with clang (build-fuzz/) and runs each for a while on a copy of its
# corpus; called by `tools/dev.sh test`. A crash, a leak, a timeout or a mismatch fails the run;
# the input that caused it is kept in build-fuzz/findings/ (add it to the target's corpus).
#   tools/fuzz-smoke.sh [SECONDS]   seconds per target, 60 when not given
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja \
  -DKESTRIM_GUI=OFF -DKESTRIM_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_scan fuzz_decode fuzz_gifprobe fuzz_tagrewrite fuzz_webp fuzz_avif fuzz_gifwebp

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
findings="build-fuzz/findings"
mkdir -p "$findings"

fuzz() { # target, corpus directory, the target's own options
  local target="$1" corpus="$2"
  shift 2
  cp -r "$corpus" "$scratch/$target"
  echo "fuzz: $target for ${seconds}s on a copy of $corpus"
  if ! "build-fuzz/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=25 \
       -print_final_stats=1 -artifact_prefix="$findings/$target-" "$@" "$scratch/$target" \
       >"$scratch/$target.log" 2>&1; then
    tail -n 60 "$scratch/$target.log" >&2
    echo "fuzz: $target stopped on an input; see $findings/" >&2
    return 1
  fi
  grep -E '^stat::number_of_executed_units' "$scratch/$target.log" || true
}

fuzz fuzz_scan fuzz/corpus -dict=fuzz/scan.dict -max_len=4096
fuzz fuzz_decode fuzz/corpus-decode -max_len=65536
fuzz fuzz_gifprobe fuzz/corpus-gifprobe -max_len=4096
fuzz fuzz_tagrewrite fuzz/corpus-tagrewrite -max_len=2048
fuzz fuzz_webp fuzz/corpus-webp -max_len=8192
fuzz fuzz_avif fuzz/corpus-avif -max_len=8192
fuzz fuzz_gifwebp fuzz/corpus-gifwebp -max_len=4096
