#!/usr/bin/env bash
# Real-time playback of the whole intro as a user sees and hears it: in a
# window on an X server without a GPU (Xvfb, so OpenGL is Mesa's llvmpipe),
# with the sound going through a PulseAudio server into a null sink whose
# monitor is recorded with parec. Prints, for each run, the launcher's --stats
# line (underruns, dropped and late frames, wall time against the intro's
# length, CPU), the X server's CPU, and the silence the recording has inside
# the music beyond what the intro itself has.
#
#   1. the window path's cost: the default choices, then SDL scaling on its
#      default renderer (OpenGL), SDL scaling on its software renderer, and
#      the launcher's own scaling on OpenGL;
#   2. the PC alone: a headless run's CPU time over the intro's length;
#   3. under load: every core busy (stress-ng --cpu $(nproc)), and two cores
#      with one of them busy (everything pinned with taskset).
# (Recording speed: bench/record_bench.sh.)
#
# Usage: bench/host_bench.sh [BUILD_DIR [PART...]]   (default build/release, all parts)
# PART is cost, load or alone (1 to 3 above), to run only some.
# Installs Xvfb, PulseAudio, parec and stress-ng with apt-get when missing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/release}
parts=("${@:2}")
[ ${#parts[@]} -eq 0 ] && parts=(cost load alone)
wanted() { [[ " ${parts[*]} " == *" $1 "* ]]; }
launcher=$build/bin/launcher
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

need=()
for tool in Xvfb:xvfb pulseaudio:pulseaudio parec:pulseaudio-utils stress-ng:stress-ng \
            time:time python3:python3; do
  command -v "${tool%%:*}" >/dev/null || [ -x "/usr/bin/${tool%%:*}" ] || need+=("${tool#*:}")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}" >/dev/null
fi

cpu_ticks() {  # user plus system clock ticks of a process so far
  awk '{print $14 + $15}' "/proc/$1/stat"
}

# Starts Xvfb and a PulseAudio server with a null sink on the given cores.
servers_up() {
  local cores=$1
  export HOME=$work XDG_RUNTIME_DIR=$work PULSE_SERVER=unix:$work/pulse.sock
  taskset -c "$cores" Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" \
    2>/dev/null &
  xvfb=$!
  pids+=("$xvfb")
  taskset -c "$cores" pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes \
    -L "module-null-sink sink_name=bench rate=48000" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse.sock" 2>/dev/null &
  pulse=$!
  pids+=("$pulse")
  for _ in $(seq 100); do
    [ -s "$work/display" ] && [ -S "$work/pulse.sock" ] && break
    sleep 0.1
  done
  export DISPLAY=:$(head -1 "$work/display")
  # An idle null sink sleeps on a 2 s timer and starts a new stream only when
  # it wakes; a silent stream keeps it awake, as other sound would a desktop's.
  taskset -c "$cores" pacat --device=bench --latency-msec=20 --raw --format=s16le --rate=48000 \
    --channels=2 </dev/zero &
  keep_awake=$!
  pids+=("$keep_awake")
  sleep 3  # until the sink has woken to the silent stream's latency
  unset SDL_VIDEODRIVER SDL_AUDIODRIVER SDL_RENDER_DRIVER
}

servers_down() {
  kill "$keep_awake" "$xvfb" "$pulse" 2>/dev/null || true
  wait "$keep_awake" "$xvfb" "$pulse" 2>/dev/null || true
  rm -f "$work/display" "$work/pulse.sock"
}

# Silence inside the music: zero runs of 5 ms or more between the first and
# the last sound, in the recording and in the intro's own sound.
gaps() {
  python3 - "$1" "$2" <<'PY'
import array, sys
def runs(path):
    data = open(path, 'rb').read()
    at = data.find(b'data') + 8
    s = array.array('h', data[at:at + (len(data) - at) // 4 * 4])
    frames = [s[i] | s[i + 1] for i in range(0, len(s) - 1, 2)]
    first = next(i for i, v in enumerate(frames) if v)
    last = len(frames) - next(i for i, v in enumerate(reversed(frames)) if v)
    count = lost = run = 0
    for v in frames[first:last]:
        if v == 0:
            run += 1
            continue
        if run >= 240:
            count += 1
            lost += run
        run = 0
    return count, lost / 48000, (last - first) / 48000
rc, rl, rs = runs(sys.argv[1])
oc, ol, os_ = runs(sys.argv[2])
print(f'  recorded sound: {rs:.2f} s from first to last sound, {rc} silences of 5 ms or more '
      f'({rl:.3f} s); the intro itself: {os_:.2f} s, {oc} ({ol:.3f} s)')
PY
}

# One whole intro in the window, with the sound recorded from the monitor:
# window_run TITLE CORES "VARIABLE=VALUE..." [LAUNCHER OPTIONS]
window_run() {
  local title=$1 cores=$2 variables=$3
  shift 3
  echo "$title"
  parec --device=bench.monitor --rate=48000 --channels=2 --format=s16le --file-format=wav \
    "$work/heard.wav" &
  local parec=$!
  local x_before
  x_before=$(cpu_ticks "$xvfb")
  # shellcheck disable=SC2086
  taskset -c "$cores" env $variables "$launcher" --keys Y2x --stats --wav "$work/made.wav" "$@" \
    >/dev/null 2>"$work/stderr"
  sleep 0.5
  kill "$parec"
  wait "$parec" 2>/dev/null || true
  stats=$(grep -h 'played in' "$work/stderr" | sed 's/^launcher: //')
  echo "  $stats"
  played=$(sed -n 's/.* \([0-9.]*\) s played in .*/\1/p' <<<"$stats")
  python3 -c "print(f'  X server: {($(cpu_ticks "$xvfb") - $x_before) / $(getconf CLK_TCK):.1f} s CPU')"
  gaps "$work/heard.wav" "$work/made.wav"
}

all=0-$(($(nproc) - 1))
# The intro's length from power-on to the last key, which every run plays.
length=85.15
if wanted cost; then
  servers_up "$all"
  window_run "window, default choices:" "$all" ""
  length=$played
  window_run "window, --scaler sdl on SDL's default renderer:" "$all" "" --scaler sdl
  window_run "window, --scaler sdl on SDL's software renderer:" "$all" SDL_RENDER_DRIVER=software \
    --scaler sdl
  window_run "window, --scaler own on OpenGL:" "$all" SDL_RENDER_DRIVER=opengl --scaler own
  servers_down
fi

if wanted load; then
  servers_up "$all"

  echo "under load: stress-ng --cpu $(nproc) on every core"
  stress-ng --cpu "$(nproc)" --timeout 200s >/dev/null 2>&1 &
  stress=$!
  pids+=("$stress")
  window_run "window, default choices, every core busy:" "$all" ""
  kill "$stress"
  wait "$stress" 2>/dev/null || true
  servers_down

  echo "two cores, one of them busy (stress-ng --cpu 1 on core 0)"
  servers_up 0,1
  taskset -c 0 stress-ng --cpu 1 --timeout 200s >/dev/null 2>&1 &
  stress=$!
  pids+=("$stress")
  window_run "window, default choices, two cores, one busy:" 0,1 ""
  kill "$stress"
  wait "$stress" 2>/dev/null || true
  servers_down
fi

if wanted alone; then
  /usr/bin/env time -f "%e %U %S" -o "$work/times" "$launcher" --headless --keys Y2 >/dev/null
  read -r wall user system <"$work/times"
  python3 -c "print(f'the PC alone (headless, no sound computed): {$user + $system:.2f} s CPU, {100 * ($user + $system) / $length:.2f}% of one core over the intro')"
fi
