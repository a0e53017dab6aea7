#!/usr/bin/env bash
# Installs what building, running and testing Kestrim needs, from Debian's packages; with "test",
# also what only the tests use (headless Chromium, which shows slimmed pages as a browser of today).
# Idempotent: packages already present are not touched, and nothing runs apt when all are there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev libgl-dev
  libturbojpeg0-dev libjpeg62-turbo-dev libgif-dev libstb-dev
  libwebp-dev libavif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg-turbo-progs time
  clang libclang-rt-dev
  xvfb xauth
  desktop-file-utils
)
if [ "${1:-}" = "test" ]; then
  packages+=(chromium)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
