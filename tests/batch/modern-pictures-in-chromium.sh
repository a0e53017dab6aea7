#!/bin/sh
# The sample site slimmed with WebP and AVIF, as headless Chromium shows it: every offered picture
# shows its modern file at the original's size. Skipped (77) without chromium.
#   modern-pictures-in-chromium.sh KESTRIM_BATCH SOURCE_DIR
set -eu
batch="$1"
source_dir="$2"
command -v chromium >/dev/null 2>&1 || { echo "chromium is not installed: skipped"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$source_dir/sample-site" "$work/site"
"$batch" slim --all --webp --avif "$work/site/index.htm"
exec python3 "$source_dir/tools/check-modern-pictures.py" "$work/site/SmallVersion"
