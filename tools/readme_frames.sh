#!/usr/bin/env bash
# Remakes the frames that the README shows, from a headless run of the intro:
# docs/frames/*.png, each scaled to 640x480 as a monitor shows the mode.
# Usage: tools/readme_frames.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/release}
launcher=$build/bin/launcher
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The show's first frame is the first 320-pixel-wide frame of the run: the
# dialogue before it is text mode, 720 pixels wide.
"$launcher" --headless --keys Y2 --frames "$work/start" --to 60 >/dev/null
start=$(python3 - "$work/start" <<'PY'
import os, struct, sys
folder = sys.argv[1]
for name in sorted(os.listdir(folder)):
    with open(os.path.join(folder, name), 'rb') as f:
        width = struct.unpack('>I', f.read(24)[16:20])[0]
    if width == 320:
        print(int(name[6:12]))
        break
PY
)

# Where each part of the show begins (show frame 1 is the show's first
# frame), from the show's parts table.
parts=$(python3 - "$top/show/show_parts.h" <<'PY'
import re, sys
parts = re.findall(r'\{"(\w+)",\s*"[^"]*",\s*(\d+)\}', open(sys.argv[1]).read())
if not parts:
    sys.exit(f'readme_frames.sh: no {{"id", "name", frames}} entries in {sys.argv[1]}')
frame = 1
for part, frames in parts:
    print(part, frame)
    frame += int(frames)
PY
)
declare -A first_frame
while read -r part frame; do first_frame[$part]=$frame; done <<<"$parts"

# A frame of each part, counted within the part from 1: the file is the part's id.
shots=(
  title_omb:300
  title_late_again:244
  dot_cube:588
  textured_ball:183
  bouncing_ball:672
  zooming_picture:634
  bouncing_logo:371
)
args=()
for shot in "${shots[@]}"; do
  name=${shot%%:*}
  frame=${shot##*:}
  args+=(--screenshot "$((start + first_frame[$name] + frame - 2)):$work/$name.png")
done
"$launcher" --headless --keys Y2 "${args[@]}" >/dev/null
mkdir -p "$top/docs/frames"
for shot in "${shots[@]}"; do
  name=${shot%%:*}
  ffmpeg -loglevel error -y -i "$work/$name.png" -vf scale=640:480:flags=lanczos "$top/docs/frames/$name.png"
done
echo "wrote ${#shots[@]} frames into docs/frames/"
