#!/usr/bin/env bash
# The desktop front end with SDL's offscreen driver and in a window on Xvfb: --screenshot renders
# --seconds at 1/60 s a frame, saves the last frame as a PNG of the window's size and exits;
# --seconds alone quits on time; the report is written at exit either way. With no display and
# no driver asked for, the program says so in one line and stops.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
export SDL_VIDEODRIVER=offscreen
xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$tmp"
}
trap cleanup EXIT
# Mesa's software driver leaves allocations behind at unload that no frame names.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"

"$bin" --window 270x480 --screenshot "$tmp/shot.png" --seconds 0.5 --seed 1 \
    --data-dir "$tmp/data" --report "$tmp/shot.json" 2>"$tmp/log" ||
    { cat "$tmp/log"; echo "desktop_screenshot: FAILED: screenshot run"; exit 1; }
"$bin" --window 270x480 --seconds 1.5 --data-dir "$tmp/data" --report "$tmp/timed.json" \
    2>>"$tmp/log" || { cat "$tmp/log"; echo "desktop_screenshot: FAILED: timed run"; exit 1; }
# The same screenshot in a real window, on a private Xvfb server.
command -v Xvfb >/dev/null || { echo "desktop_screenshot: FAILED: Xvfb missing"; exit 1; }
source "$(dirname "$0")/lib/xvfb.sh"
start_xvfb "$tmp" 800x800 || { echo "desktop_screenshot: FAILED: Xvfb did not start"; exit 1; }
env -u SDL_VIDEODRIVER DISPLAY="$xvfb_display" "$bin" --window 270x480 \
    --screenshot "$tmp/window.png" --seconds 0.5 --data-dir "$tmp/data" 2>>"$tmp/log" ||
    { cat "$tmp/log"; echo "desktop_screenshot: FAILED: window screenshot"; exit 1; }
python3 - "$tmp" <<'PY'
import json, struct, sys
d = sys.argv[1]
for name in ("shot.png", "window.png"):
    png = open(d + "/" + name, "rb").read()
    assert png[:8] == b"\x89PNG\r\n\x1a\n", name + " is not a PNG"
    w, h = struct.unpack(">II", png[16:24])
    assert (w, h) == (270, 480), (name, w, h)
shot = json.load(open(d + "/shot.json"))
assert shot["frames"] == 30, shot["frames"]
assert shot["errors"] == [], shot["errors"]
# Read from the scene before it is torn down, as a headless run's report is.
assert shot["screen"] == "Menu" and shot["skin"] == "Default", (shot["screen"], shot["skin"])
assert shot["squad"] == 1 and "camera" in shot and "shop" in shot, shot
timed = json.load(open(d + "/timed.json"))
assert timed["screen"] == "Menu", timed["screen"]
assert 1.4 < timed["wallSeconds"] < 10, timed["wallSeconds"]
# Under a loaded machine the first frame (atlas upload) can take most of the run.
assert timed["frames"] >= 1, timed["frames"]
PY
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --seconds 1 --data-dir "$tmp/data" \
    --report "$tmp/nodisplay.json" >"$tmp/nodisplay.log" 2>&1 || rc=$?
if [ "$rc" -ne 1 ] || [ "$(wc -l <"$tmp/nodisplay.log")" -ne 1 ] ||
    ! grep -q "there is no display to open a window on" "$tmp/nodisplay.log"; then
    cat "$tmp/nodisplay.log"; echo "desktop_screenshot: FAILED: no display (exit $rc)"; exit 1
fi
python3 -c 'import json, sys; r = json.load(open(sys.argv[1])); assert r["started"] is False, r' \
    "$tmp/nodisplay.json"
echo "desktop_screenshot: ok"
