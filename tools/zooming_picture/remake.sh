#!/bin/sh
# Rebuilds the zoom picture generator and remakes assets/zoom_picture.png. Needs g++,
# pkg-config, the FreeType and zlib headers and DejaVu Serif Condensed Bold (Debian:
# libfreetype-dev, zlib1g-dev, fonts-dejavu-extra, fontconfig). Optional argument: a
# folder that also gets previews of the picture as the scene shows it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build="$repo/build/zooming_picture"
mkdir -p "$build"
# No fused multiply-add, so the float rendering does not depend on the compiler's choices.
g++ -std=c++20 -O2 -ffp-contract=off -Wall -Wextra -Wpedantic -Wshadow -Wconversion \
    -Wno-sign-conversion -o "$build/zooming_picture" "$here"/*.cpp \
    $(pkg-config --cflags --libs freetype2 zlib)
# fc-match falls back to another font when one is missing; that would change the picture.
font=$(fc-match -f '%{file}' 'DejaVu Serif Condensed:bold')
case "$font" in
*/DejaVuSerifCondensed-Bold.ttf) ;;
*) echo "remake.sh: font DejaVuSerifCondensed-Bold.ttf is not installed" >&2 && exit 1 ;;
esac
"$build/zooming_picture" "$repo/assets" "$font" "$@"
