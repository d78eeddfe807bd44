#!/usr/bin/env bash
# Web smoke check: builds the renderer's test scene with Emscripten for WebGL 1, serves it on
# 127.0.0.1, loads it in headless Chromium and checks the screenshot's pixels show the scene.
# Desktop Mesa hands out OpenGL ES 3.2, so only a real WebGL 1 context proves the renderer keeps
# to GLES2's limits. Argument: the duskpatrol binary (unused; the scene is the renderer's own).
set -euo pipefail

if ! command -v emcc >/dev/null 2>&1; then
    echo "web_smoke: SKIPPED: emcc (Emscripten) is not installed"
    exit 0
fi
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
    echo "web_smoke: FAILED: chromium is not installed (tools/setup.sh installs it)" >&2
    exit 1
fi

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$repo/tools/web_harness.sh"
web_make_workdir
work=$web_work

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
echo "web_smoke: building in $work"
if ! emcmake cmake -S "$repo" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DDUSK_WERROR=ON >"$work/configure.log" 2>&1; then
    cat "$work/configure.log" >&2
    echo "web_smoke: FAILED: emcmake cmake" >&2
    exit 1
fi
if ! cmake --build "$work/build" --target web_demo >"$work/build.log" 2>&1; then
    tail -40 "$work/build.log" >&2
    echo "web_smoke: FAILED: building web_demo" >&2
    exit 1
fi
site="$work/build/tests/engine/render"
for f in web_demo.html web_demo.js web_demo.wasm; do
    [ -f "$site/$f" ] || { echo "web_smoke: FAILED: $f missing" >&2; exit 1; }
done

# A plain file server: the demo's folder has no index page for the game's server.
python3 -m http.server 0 --bind 127.0.0.1 --directory "$site" >"$work/http.log" 2>&1 &
web_server_pid=$!
port=""
for _ in $(seq 1 50); do
    port=$(grep -o 'port [0-9]*' "$work/http.log" | head -1 | awk '{print $2}' || true)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { echo "web_smoke: FAILED: the web server did not start" >&2; exit 1; }

flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$work/profile"
       --use-gl=swiftshader --enable-unsafe-swiftshader --window-size=540,960
       --virtual-time-budget=8000 --enable-logging=stderr --v=0 --screenshot="$work/shot.png")
if [ "$(id -u)" -eq 0 ]; then flags+=(--no-sandbox); fi
timeout 120 "$browser" "${flags[@]}" "http://127.0.0.1:$port/web_demo.html" \
    >"$work/browser.log" 2>&1 || true
if [ ! -s "$work/shot.png" ]; then
    tail -30 "$work/browser.log" >&2
    echo "web_smoke: FAILED: no screenshot" >&2
    exit 1
fi
if grep -q "no WebGL 1 context" "$work/browser.log"; then
    echo "web_smoke: FAILED: the page got no WebGL 1 context" >&2
    exit 1
fi
# DUSK_WEB_SHOT=FILE keeps the screenshot for a look.
if [ -n "${DUSK_WEB_SHOT:-}" ]; then cp "$work/shot.png" "$DUSK_WEB_SHOT"; fi

python3 "$repo/tests/engine/render/check_demo_png.py" "$work/shot.png" web_smoke
echo "web_smoke: WebGL 1 rendered the test scene"
