#!/usr/bin/env bash
# Builds the intro for the browser into build/web/ (installing what is
# missing, as scripts/setup.sh does) and serves the page on
# http://localhost:8000. ./web.sh --test runs the browser tests instead.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
cd "$top"
testing=false
case "${1:-}" in
  "") ;;
  --test) testing=true ;;
  *) echo "usage: ./web.sh [--test]" >&2; exit 2 ;;
esac

packages=(emscripten)
$testing && packages+=(chromium)
# npm comes with some node builds; Debian's own is a package of its own.
command -v npm >/dev/null || packages+=(npm)
scripts/install_packages.sh "${packages[@]}"

# The build's own tools (the asset packer, the text font) run natively; the
# test compares with the native launcher.
native=(packer krv_pc)
$testing && native+=(launcher krv_show)
scripts/setup.sh release "${native[@]}" >&2

# emcc's JS optimiser needs acorn, which Debian keeps here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if [ ! -f build/web/CMakeCache.txt ]; then
  emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKRV_NATIVE_BUILD="$top/build/release" ${KRV_CMAKE_ARGS:-} >/dev/null
fi
cmake --build build/web

page=build/web/page
bytes=$(cat "$page"/*.html "$page"/*.js "$page"/*.wasm | wc -c)
echo "The page: $((bytes / 1024)) KB in $page" >&2
if ! $testing; then
  exec python3 web/serve.py "$page" 8000
fi

most_bytes=$((3 * 1024 * 1024))
if [ "$bytes" -ge "$most_bytes" ]; then
  echo "web.sh: the page's files take $bytes bytes, more than 3 MB" >&2
  exit 1
fi
(cd web && npm ci --no-audit --no-fund --loglevel=error)
exec node web/tests/browser_test.mjs "$top/$page" "$top/build/release/bin/launcher" \
  "$top/tests/show/golden_frames.txt"
