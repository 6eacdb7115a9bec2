#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs the intro.
# Options go to the launcher: ./intro.sh --help lists them.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh" release >&2
exec "$top/build/release/bin/launcher" "$@"
