#!/usr/bin/env bash
# modplay, by either rule set, beside `xmp -o` and openmpt123, each rendering
# a module to a 48 kHz 16-bit WAV file: the intro's song and the 4- and
# 8-channel modules that make_bench_modules.py writes. Runs take turns
# (modplay by the tracker's rules and by the intro's, xmp, openmpt123, and
# again), and the medians of wall and CPU (user + system) time are printed,
# so that a busy machine weighs on all alike.
# Usage: bench/modplay_bench.sh [BUILD_DIR] [RUNS]   (default build/release, 9)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/release}
runs=${2:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$top/bench/make_bench_modules.py" "$work"

measure() {  # name, command...: appends "name wall cpu" to the times
  local name=$1
  shift
  rm -f "$work/out.wav"
  /usr/bin/env time -f "$name %e %U %S" -a -o "$work/times" "$@" >/dev/null 2>&1
}

for module in "$top/assets/late_again.mod" "$work/four.mod" "$work/eight.mod"; do
  rm -f "$work/times"
  for _ in $(seq "$runs"); do
    measure modplay-tracker "$build/bin/modplay" --rules tracker -q --wav "$work/out.wav" "$module"
    measure modplay-intro "$build/bin/modplay" --rules intro -q --wav "$work/out.wav" "$module"
    measure xmp xmp -q -f 48000 -o "$work/out.wav" "$module"
    measure openmpt123 openmpt123 -q --batch --no-float --samplerate 48000 --force \
      -o "$work/out.wav" "$module"
  done
  python3 - "$work/times" "$(basename "$module")" <<'PY'
import statistics, sys
wall, cpu = {}, {}
for line in open(sys.argv[1]):
    name, w, u, s = line.split()
    wall.setdefault(name, []).append(float(w))
    cpu.setdefault(name, []).append(float(u) + float(s))
print(sys.argv[2] + ":")
for name in wall:
    print(f"  {name:15s} wall {statistics.median(wall[name]):.3f} s, CPU {statistics.median(cpu[name]):.3f} s")
PY
done
