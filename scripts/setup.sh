#!/usr/bin/env bash
# Installs what the build needs (Debian 12 packages) when it is missing, then
# configures and builds the given preset (default: release): everything, or
# only the targets named after it.
set -euo pipefail
preset=${1:-release}
shift || true
top=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libsdl2-dev
  libavformat-dev libavcodec-dev libavutil-dev
  libopenmpt-dev libxmp-dev
  console-setup-linux python3
  xvfb libx11-dev clang libclang-rt-14-dev
  ffmpeg openmpt123 xmp sox time
)
"$top/scripts/install_packages.sh" "${packages[@]}"

cd "$top"
cmake --preset "$preset" ${KRV_CMAKE_ARGS:-} >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build --preset "$preset" "${targets[@]}"
