#!/usr/bin/env bash
# Builds the intro for the browser into build/web/late_again/, the whole site
# (installing what is missing, as scripts/setup.sh does), and serves it on
# http://localhost:8000 with a plain static server.
#   ./web.sh --bundle  leaves the site and build/web/late_again.zip, to upload
#   ./web.sh --test    runs the browser tests instead
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
cd "$top"
testing=false
bundling=false
case "${1:-}" in
  "") ;;
  --test) testing=true ;;
  --bundle) bundling=true ;;
  *) echo "usage: ./web.sh [--test|--bundle]" >&2; exit 2 ;;
esac

packages=(emscripten)
$testing && packages+=(chromium)
# npm comes with some node builds; Debian's own is a package of its own.
command -v npm >/dev/null || packages+=(npm)
scripts/install_packages.sh "${packages[@]}"

# The build's own tools (the asset packer, the text font) run natively; the
# test compares with the native launcher.
native=(packer page_icon krv_pc)
$testing && native+=(launcher krv_show)
scripts/setup.sh release "${native[@]}" >&2

# The page's service worker comes from npm (coi-serviceworker), and so do the tests' tools.
(cd web && npm ci --no-audit --no-fund --loglevel=error)

# emcc's JS optimiser needs acorn, which Debian keeps here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if [ ! -f build/web/CMakeCache.txt ]; then
  emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKRV_NATIVE_BUILD="$top/build/release" ${KRV_CMAKE_ARGS:-} >/dev/null
fi
cmake --build build/web

site=build/web/late_again
bytes=$(cat "$site"/* | wc -c)
echo "The page: $((bytes / 1024)) KB in $site" >&2
if $bundling; then
  rm -f build/web/late_again.zip
  (cd build/web && python3 -m zipfile -c late_again.zip late_again/)
  echo "The site to upload: $site, or build/web/late_again.zip" >&2
  exit 0
fi
if ! $testing; then
  exec python3 -m http.server --bind 127.0.0.1 --directory "$site" 8000
fi

most_bytes=$((3 * 1024 * 1024))
if [ "$bytes" -ge "$most_bytes" ]; then
  echo "web.sh: the page's files take $bytes bytes, more than 3 MB" >&2
  exit 1
fi
exec node web/tests/browser_test.mjs "$top/build/web" "$top/build/release/bin/launcher" \
  "$top/tests/show/golden_frames.txt"
