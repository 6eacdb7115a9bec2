#!/bin/sh
# Builds the fuzz targets (preset `fuzz`, clang) and runs each for SECONDS
# (default 60) on a copy of its seed corpus. Fails on any crash, sanitizer
# report, leak, timeout or out-of-memory; the input that caused it is kept in
# build/fuzz/findings/TARGET/. Set KRV_FUZZ_CORPUS=DIR to keep and grow a
# corpus of your own (DIR/TARGET/) instead of a throwaway copy; extra
# arguments go to every fuzzer (libFuzzer's -flags, e.g. -jobs=4).
set -eu
seconds=${1:-60}
[ $# -gt 0 ] && shift
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build/fuzz

cmake --preset fuzz >/dev/null
cmake --build "$build" --target fuzzers

work=$build/run
rm -rf "$work"
mkdir -p "$work/tmp"
failed=0
for target in $(ls "$root/fuzz/corpus"); do
    [ -d "$root/fuzz/corpus/$target" ] || continue
    if [ -n "${KRV_FUZZ_CORPUS:-}" ]; then
        corpus=$KRV_FUZZ_CORPUS/$target
        mkdir -p "$corpus"
    else
        corpus=$work/corpus/$target
        mkdir -p "$corpus"
    fi
    findings=$build/findings/$target
    mkdir -p "$findings"
    echo "== $target: $seconds s"
    # A run that takes over 10 s is a hang; the whole of one is bounded too.
    if TMPDIR=$work/tmp timeout $((seconds + 120)) "$build/fuzz/fuzz_$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$@" "$corpus" "$root/fuzz/corpus/$target" \
        >"$work/$target.log" 2>&1; then
        grep -E '^(Done|stat::number_of_executed_units)' "$work/$target.log" || true
    else
        failed=1
        echo "!! $target failed; the input is in $findings/, the log in $work/$target.log"
        grep -E 'ERROR|SUMMARY|Sanitizer|deadly|timeout|out-of-memory' "$work/$target.log" | head -20
    fi
done
exit $failed
