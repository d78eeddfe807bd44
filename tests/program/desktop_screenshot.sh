#!/usr/bin/env bash
# The desktop front end without a display (SDL's offscreen driver): --screenshot renders
# --seconds at 1/60 s a frame, saves the last frame as a PNG of the window's size and exits;
# --seconds alone quits on time; the report is written at exit either way.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=offscreen
# Mesa's software driver leaves allocations behind at unload that no frame names.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"

"$bin" --window 270x480 --screenshot "$tmp/shot.png" --seconds 0.5 --seed 1 \
    --data-dir "$tmp/data" --report "$tmp/shot.json" 2>"$tmp/log" ||
    { cat "$tmp/log"; echo "desktop_screenshot: FAILED: screenshot run"; exit 1; }
"$bin" --window 270x480 --seconds 0.5 --data-dir "$tmp/data" --report "$tmp/timed.json" \
    2>>"$tmp/log" || { cat "$tmp/log"; echo "desktop_screenshot: FAILED: timed run"; exit 1; }
python3 - "$tmp" <<'PY'
import json, struct, sys
d = sys.argv[1]
png = open(d + "/shot.png", "rb").read()
assert png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h = struct.unpack(">II", png[16:24])
assert (w, h) == (270, 480), (w, h)
shot = json.load(open(d + "/shot.json"))
assert shot["frames"] == 30, shot["frames"]
assert shot["errors"] == [], shot["errors"]
timed = json.load(open(d + "/timed.json"))
assert 0.4 < timed["wallSeconds"] < 10, timed["wallSeconds"]
assert timed["frames"] > 5, timed["frames"]
PY
echo "desktop_screenshot: ok"
