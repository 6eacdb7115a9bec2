#!/bin/sh
# Rebuilds the title picture generator and remakes assets/title_*.png.
# Needs g++, FreeType and zlib headers and the DejaVu fonts (Debian: libfreetype-dev,
# zlib1g-dev, fonts-dejavu-core). Optional first argument: a folder for 4:3 previews.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${TMPDIR:-/tmp}/title_pictures_build
mkdir -p "$build"
# No fused multiply-add, so the float rendering does not depend on the compiler's choices.
g++ -std=c++20 -O2 -ffp-contract=off -Wall -Wextra -o "$build/title_pictures" "$here"/*.cpp \
    $(pkg-config --cflags --libs freetype2 zlib)
sans=$(fc-match -f '%{file}' 'DejaVu Sans:bold')
serif=$(fc-match -f '%{file}' 'DejaVu Serif:bold:italic')
"$build/title_pictures" "$repo/assets" "$sans" "$serif" "$@"
