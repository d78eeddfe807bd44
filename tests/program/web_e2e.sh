#!/usr/bin/env bash
# The web build end to end: builds it (tools/web_build.sh, cached in build/web), serves it on
# 127.0.0.1 on a free port, and runs tests/web/e2e.mjs, which plays it in Chromium on a
# phone-sized touch screen and checks the report and the stored progress. playwright-core comes
# from npm with the committed lockfile, installed next to the build. Screenshots go to
# DUSK_WEB_SHOTS (default: a temporary folder; docs/screenshots keeps the looked-at ones).
# Argument: the duskpatrol binary (unused; the game is built again for the web).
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
work=$(mktemp -d)
server=""
cleanup() {
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

if ! bash "$repo/tools/web_build.sh" "$work/site" >"$work/build.log" 2>&1; then
    tail -40 "$work/build.log" >&2
    echo "web_e2e: FAILED: the web build" >&2
    exit 1
fi

# The test's own Node modules, installed again only when the lockfile changes.
modules="$build/e2e"
mkdir -p "$modules"
if ! cmp -s "$repo/tests/web/package-lock.json" "$modules/package-lock.json" ||
        [ ! -d "$modules/node_modules/playwright-core" ]; then
    cp "$repo/tests/web/package.json" "$repo/tests/web/package-lock.json" "$modules/"
    if ! (cd "$modules" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund \
            >"$work/npm.log" 2>&1); then
        cat "$work/npm.log" >&2
        echo "web_e2e: FAILED: npm ci of playwright-core" >&2
        exit 1
    fi
fi
cp "$repo/tests/web/e2e.mjs" "$modules/e2e.mjs"

python3 "$repo/tools/web_server.py" "$work/site" --host 127.0.0.1 --port 0 \
    >"$work/http.log" 2>"$work/http.err" &
server=$!
url=""
for _ in $(seq 1 50); do
    url=$(grep -o 'http://[0-9.:]*/' "$work/http.log" | head -1 || true)
    [ -n "$url" ] && break
    sleep 0.1
done
[ -n "$url" ] || { cat "$work/http.err" >&2; echo "web_e2e: FAILED: no web server" >&2; exit 1; }

shots=${DUSK_WEB_SHOTS:-$work/shots}
CHROMIUM="$browser" timeout 240 node "$modules/e2e.mjs" "$url" "$shots" "${DUSK_WEB_STEER:-20}"
