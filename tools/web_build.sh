#!/usr/bin/env bash
# Builds the web version of the game (WebAssembly and WebGL 1, through Emscripten) into a
# folder ready to serve: the page, its manifest and icons, duskpatrol.js, .wasm and .data (the
# first screen's resources), duskpatrol-rest.js and .data (the other pictures, fetched once the
# first frame shows), and the service worker that keeps them for offline play.
# Installs what is missing first. The build itself is kept in build/web (DUSK_WEB_BUILD_DIR
# chooses another), so a second run only rebuilds what changed.
# Usage: tools/web_build.sh [OUT]     (default: build/web/site)
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$repo/build/web/site}
build=${DUSK_WEB_BUILD_DIR:-$repo/build/web}

bash "$repo/tools/setup.sh" web
# Debian's emscripten runs its compiler scripts with the system's Node.js modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The optimisation flags go to every compile and to the link, where they also drive wasm-opt.
# DUSK_WEB_FLAGS replaces them for an experiment (tools/web_bench.sh measures the result).
# Configured on every run, so a changed value rebuilds what it touches.
flags=${DUSK_WEB_FLAGS:--O3 -DNDEBUG}
emcmake cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUSK_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELEASE="$flags" -DCMAKE_C_FLAGS_RELEASE="$flags" >/dev/null
cmake --build "$build" --target duskpatrol

site="$build/app"
mkdir -p "$out"
for f in index.html manifest.webmanifest icon-192.png icon-512.png \
         duskpatrol.js duskpatrol.wasm duskpatrol.data duskpatrol-rest.js duskpatrol-rest.data; do
    cp "$site/$f" "$out/$f"
done
# The service worker caches the files above under this build's version, taken from their
# contents: an unchanged build keeps its cache, a changed one replaces it whole.
version=$(cd "$out" && cat index.html manifest.webmanifest icon-192.png icon-512.png \
    duskpatrol.js duskpatrol.wasm duskpatrol.data duskpatrol-rest.js duskpatrol-rest.data |
    sha256sum | cut -c1-16)
sed "s/@DUSK_VERSION@/$version/" "$site/service-worker.js" >"$out/service-worker.js"
echo "web_build: the game is in $out (serve it with tools/web_serve.sh)"
