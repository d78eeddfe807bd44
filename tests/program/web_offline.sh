#!/usr/bin/env bash
# The web build offline: builds it (tools/web_build.sh, cached in build/web) into a scratch
# folder, serves it on 127.0.0.1 and runs tests/web/offline.mjs in Chromium: a first visit,
# a reload without a network that plays a run from the service worker's copy, and a new build
# that replaces that copy whole.
set -euo pipefail

if ! command -v emcc >/dev/null 2>&1; then
    echo "web_offline: SKIPPED: emcc (Emscripten) is not installed"
    exit 0
fi
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || { echo "web_offline: FAILED: chromium is not installed" >&2; exit 1; }

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${DUSK_WEB_BUILD_DIR:-$repo/build/web}
source "$repo/tools/web_harness.sh"
web_make_workdir
work=$web_work

if ! bash "$repo/tools/web_build.sh" "$work/site" >"$work/build.log" 2>&1; then
    tail -40 "$work/build.log" >&2
    echo "web_offline: FAILED: the web build" >&2
    exit 1
fi
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
modules="$build/e2e"
web_install_playwright "$repo" "$modules" "$work/npm.log" ||
    { echo "web_offline: FAILED: npm ci of playwright-core" >&2; exit 1; }
cp "$repo/tests/web/offline.mjs" "$modules/offline.mjs"

started=0
web_start_server "$repo" "$work/site" "$work" || started=$?
[ "$started" -eq 0 ] || { echo "web_offline: FAILED: no web server" >&2; exit 1; }

CHROMIUM="$browser" timeout 400 node "$modules/offline.mjs" "$web_server_url" "$work/site"
