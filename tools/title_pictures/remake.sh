#!/bin/sh
# Rebuilds the title picture generator and remakes assets/title_omb.png and
# assets/title_late_again.png. Needs g++, pkg-config, the FreeType and zlib headers and the
# DejaVu fonts (Debian: libfreetype-dev, zlib1g-dev, fonts-dejavu-core, fonts-dejavu-extra,
# fontconfig). Optional argument: a folder that also gets a 4:3 preview of each picture.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../art_common/remake_lib.sh"
compile_generator title_pictures
sans=$(font 'DejaVu Sans:bold' DejaVuSans-Bold.ttf)
serif=$(font 'DejaVu Serif:bold:italic' DejaVuSerif-BoldItalic.ttf)
"$generator" "$repo/assets" "$sans" "$serif" "$@"
