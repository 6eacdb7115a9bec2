#!/bin/sh
# Regenerates tests/show/golden_frames.txt from a full run of the intro, after
# a change to the show that is meant to change its frames or sound. The frame
# numbers follow the show's parts table (show/show_parts.h).
# Usage: tools/golden/update.sh [BUILD_DIR]   (default build/release, as ./test.sh makes it)
set -e
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build/${KRV_PRESET:-release}}
cmake --build "$build" --target test_show_golden_frames
KRV_UPDATE_GOLDEN=1 "$build/tests/test_show_golden_frames" --gtest_filter=GoldenFramesTest.ChosenFramesAndSoundMatchTheGoldenFile
