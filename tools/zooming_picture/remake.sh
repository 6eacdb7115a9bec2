#!/bin/sh
# Rebuilds the zoom picture generator and remakes assets/zoom_picture.png. Needs g++,
# pkg-config, the FreeType and zlib headers and DejaVu Serif Condensed Bold (Debian:
# libfreetype-dev, zlib1g-dev, fonts-dejavu-extra, fontconfig). Optional argument: a
# folder that also gets previews of the picture as the scene shows it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../art_common/remake_lib.sh"
compile_generator zooming_picture
serif=$(font 'DejaVu Serif Condensed:bold' DejaVuSerifCondensed-Bold.ttf)
"$generator" "$repo/assets" "$serif" "$@"
