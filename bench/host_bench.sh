#!/usr/bin/env bash
# How the host does with the whole intro: real-time playback's CPU use (user
# plus system time over wall time) with SDL's dummy video and audio drivers,
# and recording speed as a multiple of real time.
# Usage: bench/host_bench.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/release}
launcher=$build/bin/launcher
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() {  # prints: wall user system, in seconds
  local times=$work/times
  /usr/bin/env time -f "%e %U %S" -o "$times" "$@" >/dev/null 2>"$work/stderr"
  cat "$times"
}

read -r wall user system < <(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy measure "$launcher" --keys Y2x)
python3 -c "print(f'real-time playback: {$wall:.1f} s wall, CPU {100 * ($user + $system) / $wall:.1f}% of one core')"

read -r wall user system < <(measure "$launcher" --record "$work/intro.mp4")
length=$(sed -n 's/.*frames, \([0-9.]*\) s$/\1/p' "$work/stderr")
python3 -c "print(f'recording: {$length:.1f} s of intro in {$wall:.1f} s, {$length / $wall:.1f} times real time, CPU {100 * ($user + $system) / $wall:.0f}%')"
