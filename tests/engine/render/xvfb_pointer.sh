#!/usr/bin/env bash
# End-to-end pointer test in a real window on a private Xvfb server: xdotool presses, drags and
# releases; the engine must see press, held moves and release at the right pixels, and a button
# must click on a tap unless it is disabled.
# Usage: xvfb_pointer.sh UI_POINTER_DEMO
set -euo pipefail
demo=$1
work=$(mktemp -d)
xvfb=""
app=""
cleanup() {
    if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "xvfb_pointer: FAILED: $*" >&2
    echo "--- engine log:" >&2
    cat "$work/log" >&2 || true
    exit 1
}
command -v Xvfb >/dev/null || fail "Xvfb missing"
command -v xdotool >/dev/null || fail "xdotool missing"

source "$(dirname "$0")/../../program/lib/xvfb.sh"
start_xvfb "$work" 1024x1024 || fail "Xvfb did not start"
export DISPLAY=$xvfb_display
unset SDL_VIDEODRIVER

"$demo" --seconds 60 >"$work/log" 2>"$work/err" &
app=$!
for _ in $(seq 1 200); do
    grep -q '^ready' "$work/log" && break
    sleep 0.05
done
grep -q '^ready 400 600$' "$work/log" || fail "the window did not come up at 400 x 600"
wid=$(xdotool search --sync --name "UI pointer test" | head -n 1)

# Window coordinates from the top left; the engine counts pixels from the bottom left (600 - y).
at() { xdotool mousemove --window "$wid" "$1" "$2"; sleep 0.15; }
at 200 500
xdotool mousedown 1; sleep 0.15
at 230 470
at 260 440
xdotool mouseup 1; sleep 0.15
# A tap on the enabled button, then on the disabled one.
at 100 150
xdotool click 1; sleep 0.2
at 300 150
xdotool click 1; sleep 0.3

kill "$app"
wait "$app" 2>/dev/null || true
app=""

expect() { grep -qx "$1" "$work/log" || fail "missing '$1'"; }
expect "down 200 100"
expect "held 230 130"
expect "held 260 160"
expect "up 260 160"
expect "down 100 450"
expect "up 100 450"
expect "click Tap"
expect "down 300 450"
[ "$(grep -c '^click' "$work/log")" = 1 ] || fail "expected exactly one click (the disabled button must not click)"
# The drag's lines come in order: press, moves, release.
order=$(grep -E '^(down|held|up) ' "$work/log" | head -n 4 | cut -d' ' -f1 | tr '\n' ' ')
[ "$order" = "down held held up " ] || fail "drag events out of order: $order"
echo "xvfb_pointer: ok"
