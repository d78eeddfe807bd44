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
work=$(mktemp -d)
server=""
cleanup() {
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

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
site="$work/build/engine/platform/web"
for f in web_demo.html web_demo.js web_demo.wasm; do
    [ -f "$site/$f" ] || { echo "web_smoke: FAILED: $f missing" >&2; exit 1; }
done

python3 -m http.server 0 --bind 127.0.0.1 --directory "$site" >"$work/http.log" 2>&1 &
server=$!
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
[ -n "${DUSK_WEB_SHOT:-}" ] && cp "$work/shot.png" "$DUSK_WEB_SHOT"

python3 - "$work/shot.png" <<'PY'
import struct, sys, zlib

def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 3
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), "unexpected PNG format"
            channels = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        f, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows

def near(p, q, tol=12):
    return all(abs(a - b) <= tol for a, b in zip(p, q))

w, h, rows = read_png(sys.argv[1])

def count(colour, x0, y0, x1, y1):
    return sum(near(rows[y][x], colour) for y in range(int(y0 * h), int(y1 * h), 2)
               for x in range(int(x0 * w), int(x1 * w), 2))

checks = {
    # name: (colour, region as shares of the page from the top left, least sampled pixels)
    "dusk background fills the page": ((34, 40, 48), (0, 0, 1, 1), w * h // 16),
    "red square top left": ((230, 70, 60), (0, 0.1, 0.35, 0.3), 200),
    "yellow square top middle": ((250, 210, 60), (0.35, 0.1, 0.7, 0.3), 200),
    "white title text at the top": ((255, 255, 255), (0.1, 0, 0.9, 0.12), 60),
}
failed = False
for name, (colour, (x0, y0, x1, y1), least) in checks.items():
    n = count(colour, x0, y0, x1, y1)
    failed |= n < least
    print(f"web_smoke: {'ok' if n >= least else 'MISSING'}: {name} ({n} samples, need {least})")
sys.exit(1 if failed else 0)
PY
echo "web_smoke: WebGL 1 rendered the test scene"
