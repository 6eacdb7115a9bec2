#!/bin/sh
# Rebuilds the textured ball art generator and remakes assets/textured_ball_texture.png and
# assets/textured_ball_banner.png. Needs g++, pkg-config, the FreeType and zlib headers and
# DejaVu Sans Bold (Debian: libfreetype-dev, zlib1g-dev, fonts-dejavu-core, fontconfig).
# Optional argument: a folder that also gets enlarged previews of both pictures.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build="$repo/build/textured_ball"
mkdir -p "$build"
# No fused multiply-add, so the noise does not depend on the compiler's choices.
g++ -std=c++20 -O2 -ffp-contract=off -Wall -Wextra -Wpedantic -Wshadow -Wconversion \
    -o "$build/make_ball_art" "$here"/*.cpp $(pkg-config --cflags --libs freetype2 zlib)
# fc-match falls back to another font when one is missing; that would change the banner.
font=$(fc-match -f '%{file}' 'DejaVu Sans:bold')
case "$font" in
*/DejaVuSans-Bold.ttf) ;;
*) echo "remake.sh: DejaVuSans-Bold.ttf is not installed" >&2 && exit 1 ;;
esac
"$build/make_ball_art" "$repo/assets" "$font" "$@"
