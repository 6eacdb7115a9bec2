#!/bin/sh
# Rebuilds the bouncing logo artwork generator and remakes
# assets/bouncing_logo_texture.png, assets/bouncing_logo_font.png and
# assets/bouncing_logo_glyphs.txt. Needs g++, pkg-config, the FreeType and zlib
# headers, fontconfig and the DejaVu fonts (Debian: libfreetype-dev,
# zlib1g-dev, fontconfig, fonts-dejavu-core, fonts-dejavu-extra). Optional
# argument: a folder that also gets enlarged previews.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build="$repo/build/bouncing_logo_art"
mkdir -p "$build"
# No fused multiply-add, so the rendering does not depend on the compiler's choices.
g++ -std=c++20 -O2 -ffp-contract=off -Wall -Wextra -Wpedantic -Wshadow -Wconversion \
    -Wno-sign-conversion -o "$build/bouncing_logo" "$here"/*.cpp \
    $(pkg-config --cflags --libs freetype2 zlib)
# fc-match falls back to another font when one is missing; that would change the artwork.
font() {
    file=$(fc-match -f '%{file}' "$1")
    case "$file" in
    */"$2") echo "$file" ;;
    *) echo "remake.sh: font $2 is not installed" >&2 && exit 1 ;;
    esac
}
bold=$(font 'DejaVu Sans:bold' DejaVuSans-Bold.ttf)
condensed=$(font 'DejaVu Sans:condensed:bold' DejaVuSansCondensed-Bold.ttf)
"$build/bouncing_logo" "$repo/assets" "$bold" "$condensed" "$@"
