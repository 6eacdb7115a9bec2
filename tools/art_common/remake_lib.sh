# Shared by the artwork generators' remake.sh scripts. Source it with `here` set to the
# generator's folder; it sets `repo` and offers compile_generator and font.

repo=$(cd "$here/../.." && pwd)
art_common=$(cd "$here/../art_common" && pwd)

# compile_generator PROGRAM: builds the generator's sources with the shared PNG writer
# into build/PROGRAM/PROGRAM and sets `generator` to that path. Needs g++, pkg-config
# and the FreeType and zlib headers. No fused multiply-add, so the floating-point
# rendering does not depend on the compiler's choices.
compile_generator() {
    mkdir -p "$repo/build/$1"
    g++ -std=c++20 -O2 -ffp-contract=off -Wall -Wextra -Wpedantic -Wshadow -Wconversion \
        -I "$art_common" -o "$repo/build/$1/$1" "$here"/*.cpp "$art_common"/*.cpp \
        $(pkg-config --cflags --libs freetype2 zlib)
    generator="$repo/build/$1/$1"
}

# font PATTERN FILE: the path fontconfig gives for PATTERN, which must be the font file
# FILE. fc-match falls back to another font when one is missing, and that would change
# the artwork, so a fallback stops the script.
font() {
    file=$(fc-match -f '%{file}' "$1")
    case "$file" in
    */"$2") echo "$file" ;;
    *) echo "remake.sh: font $2 is not installed" >&2 && exit 1 ;;
    esac
}
