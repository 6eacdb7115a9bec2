#!/usr/bin/env bash
# Installs what the build needs (Debian 12 packages) when it is missing, then
# configures and builds the given preset (default: release).
set -euo pipefail
preset=${1:-release}
top=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libsdl2-dev libsoxr-dev
  libavformat-dev libavcodec-dev libavutil-dev
  libopenmpt-dev libxmp-dev
  console-setup-linux python3
  xvfb libx11-dev clang libclang-rt-14-dev
  ffmpeg openmpt123 xmp sox time
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cd "$top"
cmake --preset "$preset" ${KRV_CMAKE_ARGS:-} >/dev/null
cmake --build --preset "$preset"
