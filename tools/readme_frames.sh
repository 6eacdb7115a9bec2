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

# Show frame numbers (1 = the show's first frame) and the file each becomes.
shots=(
  300:title_omb
  650:title_late_again
  1400:dot_cube
  2150:textured_ball
  3200:bouncing_ball
  4500:zooming_picture
  5300:bouncing_logo
)
args=()
for shot in "${shots[@]}"; do
  frame=${shot%%:*}
  name=${shot##*:}
  args+=(--screenshot "$((start + frame - 1)):$work/$name.png")
done
"$launcher" --headless --keys Y2 "${args[@]}" >/dev/null
mkdir -p "$top/docs/frames"
for shot in "${shots[@]}"; do
  name=${shot##*:}
  ffmpeg -loglevel error -y -i "$work/$name.png" -vf scale=640:480:flags=lanczos "$top/docs/frames/$name.png"
done
echo "wrote ${#shots[@]} frames into docs/frames/"
