#!/usr/bin/env bash
# The web build end to end: builds it (tools/web_build.sh, cached in build/web), serves it on
# 127.0.0.1 on a free port, and runs tests/web/e2e.mjs, which plays it in Chromium on a
# phone-sized touch screen and checks the report and the stored progress. playwright-core comes
# from npm with the committed lockfile, installed next to the build. Screenshots go to
# DUSK_WEB_SHOTS (default: a temporary folder; docs/screenshots keeps the looked-at ones).
# Argument: the native duskpatrol binary, whose headless run the page's is checked against.
set -euo pipefail

if ! command -v emcc >/dev/null 2>&1; then
    echo "web_e2e: SKIPPED: emcc (Emscripten) is not installed"
    exit 0
fi
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || { echo "web_e2e: FAILED: chromium is not installed" >&2; exit 1; }
command -v npm >/dev/null 2>&1 || { echo "web_e2e: FAILED: npm is not installed" >&2; exit 1; }

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${DUSK_WEB_BUILD_DIR:-$repo/build/web}
source "$repo/tools/web_harness.sh"
web_make_workdir
work=$web_work

if ! bash "$repo/tools/web_build.sh" "$work/site" >"$work/build.log" 2>&1; then
    tail -40 "$work/build.log" >&2
    echo "web_e2e: FAILED: the web build" >&2
    exit 1
fi
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# The frame-cost benchmark's browser build (tools/web_bench.sh) shares the libraries just built:
# linking it here keeps it building.
if ! cmake --build "$build" --target dusk_frame_cost >"$work/bench-build.log" 2>&1; then
    tail -40 "$work/bench-build.log" >&2
    echo "web_e2e: FAILED: the web build of dusk_frame_cost" >&2
    exit 1
fi

# The test's own Node modules, installed again only when the lockfile changes.
modules="$build/e2e"
web_install_playwright "$repo" "$modules" "$work/npm.log" ||
    { echo "web_e2e: FAILED: npm ci of playwright-core" >&2; exit 1; }
cp "$repo/tests/web/e2e.mjs" "$modules/e2e.mjs"

started=0
web_start_server "$repo" "$work/site" "$work" || started=$?
[ "$started" -eq 0 ] || { echo "web_e2e: FAILED: no web server" >&2; exit 1; }
url=$web_server_url

# The same scripted headless run natively and in the page. The finger drags to start the run,
# then circles for the rest of it, so the field fills with enemies.
bin=$1
python3 - >"$work/bench.script" <<'PY'
import math
print("0.5 press 270 300")
print("0.7 move 270 340")
for i in range(10, 300):
    t = i / 10
    print(f"{t:.1f} move {270 + 80 * math.sin(t * 0.7):.0f} {300 + 80 * math.cos(t * 0.7):.0f}")
PY
if [ -x "$bin" ]; then
    "$bin" --headless --seconds 30 --seed 1 --window 540x960 --data-dir "$work/native" \
        --script "$work/bench.script" --report "$work/native.json" 2>"$work/native.log" ||
        { cat "$work/native.log" >&2; echo "web_e2e: FAILED: the native headless run" >&2; exit 1; }
    export DUSK_BENCH_SCRIPT="$work/bench.script" DUSK_NATIVE_REPORT="$work/native.json"
fi

shots=${DUSK_WEB_SHOTS:-$work/shots}
CHROMIUM="$browser" timeout 240 node "$modules/e2e.mjs" "$url" "$shots" "${DUSK_WEB_STEER:-20}"
