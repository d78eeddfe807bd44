#!/usr/bin/env bash
# Runs the renderer's test scene with --screenshot and checks the picture, either with SDL's
# offscreen driver (no display at all) or in a real window on a private Xvfb server.
# Usage: demo_screenshot.sh RENDER_DEMO offscreen|xvfb
set -euo pipefail
demo=$1
mode=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

case "$mode" in
    offscreen)
        SDL_VIDEODRIVER=offscreen "$demo" --screenshot "$work/shot.png" --frames 20
        ;;
    xvfb)
        command -v Xvfb >/dev/null || { echo "demo_screenshot: FAILED: Xvfb missing" >&2; exit 1; }
        source "$(dirname "$0")/../../program/lib/xvfb.sh"
        start_xvfb "$work" 800x1000 ||
            { cat "$work/xvfb.err" >&2; echo "demo_screenshot: FAILED: Xvfb did not start" >&2; exit 1; }
        env -u SDL_VIDEODRIVER DISPLAY="$xvfb_display" "$demo" --screenshot "$work/shot.png" --frames 20
        ;;
    *) echo "usage: demo_screenshot.sh RENDER_DEMO offscreen|xvfb" >&2; exit 2 ;;
esac
python3 "$here/check_demo_png.py" "$work/shot.png" "render_demo ($mode)"
