#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs the tests.
# Arguments go to ctest, e.g. ./test.sh -R launcher
# KRV_PRESET=sanitize ./test.sh runs them in the sanitizer build.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
preset=${KRV_PRESET:-release}
"$top/scripts/setup.sh" "$preset"
exec ctest --preset "$preset" -j "$(nproc)" "$@"
