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
        # -displayfd picks a free display number and writes it once the server is ready.
        exec 3>"$work/display"
        Xvfb -displayfd 3 -screen 0 800x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
        xvfb=$!
        for _ in $(seq 1 100); do
            [ -s "$work/display" ] && break
            sleep 0.05
        done
        display=$(tr -d '\n' <"$work/display")
        [ -n "$display" ] || { cat "$work/xvfb.log" >&2; echo "demo_screenshot: FAILED: Xvfb did not start" >&2; exit 1; }
        env -u SDL_VIDEODRIVER DISPLAY=":$display" "$demo" --screenshot "$work/shot.png" --frames 20
        ;;
    *) echo "usage: demo_screenshot.sh RENDER_DEMO offscreen|xvfb" >&2; exit 2 ;;
esac
python3 "$here/check_demo_png.py" "$work/shot.png" "render_demo ($mode)"
