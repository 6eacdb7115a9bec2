#!/usr/bin/env bash
# How fast `launcher --record` records the whole intro (1440x1080, the
# default), as multiples of real time, on all cores and on two
# (`taskset -c` with the first two cores this script may use). The runs take
# turns (all cores, two cores, and the same with the base launcher when one
# is given), so that a shared machine's load falls on each alike; what counts
# are the medians and the ratios of paired runs. Then what moving the index
# to the front costs (FFmpeg's faststart, one more pass over the file): the
# recording remuxed with and without it, in turns. Last, the file's peak
# bit rate against its level's limits.
#
# Usage: bench/record_bench.sh [BUILD_DIR [RUNS [BASE_LAUNCHER]]]
#   BUILD_DIR      default build/release
#   RUNS           runs of each kind, default 5
#   BASE_LAUNCHER  another build's launcher (with its KRV_LA.000 beside it)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/release}
runs=${2:-5}
base=${3:-}
launcher=$build/bin/launcher
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in ffmpeg ffprobe python3 taskset; do
  command -v "$tool" >/dev/null || { echo "record_bench: $tool is needed" >&2; exit 1; }
done

cores=$(taskset -pc $$ | sed 's/.*: //')
two=$(python3 - "$cores" <<'PY'
import sys
cores = []
for part in sys.argv[1].split(','):
    a, _, b = part.partition('-')
    cores += range(int(a), int(b or a) + 1)
print(f'{cores[0]},{cores[1]}')
PY
)

# record NAME LAUNCHER [taskset CORES]: appends "wall cpu recorded_seconds" to $work/NAME
record() {
  local name=$1 program=$2
  shift 2
  /usr/bin/env time -f "%e %U %S" -o "$work/times" "$@" "$program" --record "$work/$name.mp4" \
    >/dev/null 2>"$work/stderr"
  read -r wall user system <"$work/times"
  recorded=$(sed -n 's/.*frames, \([0-9.]*\) s$/\1/p' "$work/stderr")
  echo "$wall $(python3 -c "print($user + $system)") $recorded" >>"$work/$name"
}

for _ in $(seq "$runs"); do
  record all "$launcher"
  [ -n "$base" ] && record base_all "$base"
  record two "$launcher" taskset -c "$two"
  [ -n "$base" ] && record base_two "$base" taskset -c "$two"
done

python3 - "$work" "$base" "$two" <<'PY'
import statistics, sys
work, base, two = sys.argv[1], sys.argv[2], sys.argv[3]
def runs(name):
    return [tuple(map(float, line.split())) for line in open(f'{work}/{name}')]
for kind, label in (('all', 'all cores'), ('two', f'two cores ({two})')):
    mine = runs(kind)
    times = [recorded / wall for wall, cpu, recorded in mine]
    line = (f'{label}: {statistics.median(times):.1f}x real time (runs {min(times):.1f}-'
            f'{max(times):.1f}), wall {statistics.median(w for w, _, _ in mine):.2f} s, '
            f'CPU {statistics.median(c for _, c, _ in mine):.1f} s')
    if base:
        theirs = runs('base_' + kind)
        ratios = [b[0] / m[0] for m, b in zip(mine, theirs)]
        line += (f'; base {statistics.median(r / w for w, _, r in theirs):.1f}x, '
                 f'paired speed-up {statistics.median(ratios):.2f} '
                 f'({min(ratios):.2f}-{max(ratios):.2f})')
    print(line)
PY

# Fast start: the same remux with and without moving the index to the front.
for _ in $(seq "$runs"); do
  for flags in faststart plain; do
    options=()
    [ "$flags" = faststart ] && options=(-movflags +faststart)
    /usr/bin/env time -f "%e" -o "$work/times" ffmpeg -v error -i "$work/all.mp4" -map 0 -c copy \
      "${options[@]}" -y "$work/remux.mp4"
    cat "$work/times" >>"$work/remux_$flags"
  done
done
python3 - "$work" "$(stat -c %s "$work/all.mp4")" <<'PY'
import statistics, sys
work, size = sys.argv[1], int(sys.argv[2])
fast = [float(x) for x in open(f'{work}/remux_faststart')]
plain = [float(x) for x in open(f'{work}/remux_plain')]
extra = [f - p for f, p in zip(fast, plain)]
print(f'fast start: {statistics.median(extra):.3f} s more for {size / 1e6:.0f} MB '
      f'(remux {statistics.median(plain):.2f} s without, {statistics.median(fast):.2f} s with)')
PY

# Level 4.2 (Baseline) allows 50,000 kbit/s through a 62,500 kbit buffer.
ffprobe -v error -select_streams v -show_entries packet=dts_time,size -of csv=p=0 \
  "$work/all.mp4" >"$work/packets"
python3 - "$work/packets" <<'PY'
import sys
rate, buffer = 50e6, 62.5e6
packets = sorted((float(t), 8 * int(s)) for t, s in (l.split(',') for l in open(sys.argv[1])))
# The most that any stretch of frames holds beyond what the rate brings in meanwhile.
need, total, least = 0.0, 0.0, float('inf')
for time, bits in packets:
    least = min(least, total - rate * time)
    total += bits
    need = max(need, total - rate * time - least)
print(f'bit rate: {total / packets[-1][0] / 1e6:.1f} Mbit/s on average; at most '
      f'{need / 1e6:.2f} Mbit in the decoder\'s buffer at level 4.2\'s 50 Mbit/s '
      f'(it holds {buffer / 1e6:.1f})')
PY
