#!/usr/bin/env bash
# One entry point for a fresh machine: installs what is missing, builds, then runs or tests.
#   tools/dev.sh run    builds and starts Kestrim (under Xvfb when there is no display)
#   tools/dev.sh test   builds with warnings as errors and runs every test; then builds again under
#                       AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/) and runs the
#                       tests, and runs the threaded tests under ThreadSanitizer (build-tsan/);
#                       then builds the fuzz targets with clang (build-fuzz/) and runs each for a
#                       minute (tools/fuzz-smoke.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-run}"

tools/setup.sh "$mode"

build_dir="build"
werror=OFF
[ "$mode" = "test" ] && werror=ON
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRIM_WERROR="$werror" >/dev/null
if [ "$mode" = "run" ]; then
  cmake --build "$build_dir" --target kestrim kestrim-batch
else
  cmake --build "$build_dir"
fi

case "$mode" in
  run)
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display: starting Kestrim under Xvfb (screen :99)."
      exec xvfb-run -a -s "-screen 0 1024x768x24" "$build_dir/app/kestrim"
    fi
    exec "$build_dir/app/kestrim"
    ;;
  test)
    (cd "$build_dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2)
    tools/sanitized-tests.sh
    tools/fuzz-smoke.sh
    ;;
  *)
    echo "usage: tools/dev.sh run|test" >&2
    exit 2
    ;;
esac
