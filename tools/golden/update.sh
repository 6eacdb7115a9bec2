#!/bin/sh
# Regenerates tests/show/golden_frames.txt from a full run of the intro, after
# a change to the show that is meant to change its frames or sound.
set -e
build=${1:-build/debug}
cmake --build "$build" --target test_show_golden_frames
KRV_UPDATE_GOLDEN=1 "$build/tests/test_show_golden_frames"
