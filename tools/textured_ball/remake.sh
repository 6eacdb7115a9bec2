#!/bin/sh
# Rebuilds the textured ball art generator and remakes assets/textured_ball_texture.png and
# assets/textured_ball_banner.png. Needs g++, pkg-config, the FreeType and zlib headers and
# DejaVu Sans Bold (Debian: libfreetype-dev, zlib1g-dev, fonts-dejavu-core, fontconfig).
# Optional argument: a folder that also gets enlarged previews of both pictures.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../art_common/remake_lib.sh"
compile_generator textured_ball
sans=$(font 'DejaVu Sans:bold' DejaVuSans-Bold.ttf)
"$generator" "$repo/assets" "$sans" "$@"
