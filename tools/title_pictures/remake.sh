#!/bin/sh
# Rebuilds the title picture generator and remakes assets/title_omb.png and
# assets/title_late_again.png. Needs g++, pkg-config, the FreeType and zlib headers and the
# DejaVu fonts (Debian: libfreetype-dev, zlib1g-dev, fonts-dejavu-core, fonts-dejavu-extra,
# fontconfig). Optional argument: a folder that also gets a 4:3 preview of each picture.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build="$repo/build/title_pictures"
mkdir -p "$build"
# No fused multiply-add, so the float rendering does not depend on the compiler's choices.
g++ -std=c++20 -O2 -ffp-contract=off -Wall -Wextra -Wpedantic -Wshadow -Wconversion \
    -Wno-sign-conversion -o "$build/title_pictures" "$here"/*.cpp \
    $(pkg-config --cflags --libs freetype2 zlib)
# fc-match falls back to another font when one is missing; that would change the pictures.
font() {
    file=$(fc-match -f '%{file}' "$1")
    case "$file" in
    */"$2") echo "$file" ;;
    *) echo "remake.sh: font $2 is not installed" >&2 && exit 1 ;;
    esac
}
sans=$(font 'DejaVu Sans:bold' DejaVuSans-Bold.ttf)
serif=$(font 'DejaVu Serif:bold:italic' DejaVuSerif-BoldItalic.ttf)
"$build/title_pictures" "$repo/assets" "$sans" "$serif" "$@"
