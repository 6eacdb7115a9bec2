#!/bin/sh
# Rebuilds the bouncing logo artwork generator and remakes
# assets/bouncing_logo_texture.png, assets/bouncing_logo_font.png and
# assets/bouncing_logo_glyphs.txt. Needs g++, pkg-config, the FreeType and zlib
# headers, fontconfig and the DejaVu fonts (Debian: libfreetype-dev,
# zlib1g-dev, fontconfig, fonts-dejavu-core, fonts-dejavu-extra). Optional
# argument: a folder that also gets enlarged previews.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../art_common/remake_lib.sh"
compile_generator bouncing_logo
bold=$(font 'DejaVu Sans:bold' DejaVuSans-Bold.ttf)
condensed=$(font 'DejaVu Sans:condensed:bold' DejaVuSansCondensed-Bold.ttf)
"$generator" "$repo/assets" "$bold" "$condensed" "$@"
