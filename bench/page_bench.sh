#!/usr/bin/env bash
# The browser page's CPU and memory in headless Chromium without a GPU:
# builds the site (web.sh --bundle), then bench/page_bench.mjs, which says
# what it measures.
#   bench/page_bench.sh [PART...]   PART: wait, run, closing, reloads (all by default)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/web.sh" --bundle
"$top/scripts/install_packages.sh" chromium
exec node "$top/bench/page_bench.mjs" "$top/build/web/late_again" "$@"
