#!/usr/bin/env bash
# Scripted runs on the main menu and in a run: a drag of half a world unit starts the run and a
# shorter one does not; the drag steers every member alike; lifting the finger keeps the squad
# walking; the camera follows the leader. On a 540 x 950 screen 25 pixels are half a unit.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

test_name=menu_steering
source "$(dirname "$0")/lib/scripted_run.sh"
run() { run_in_window 540x950 "$@"; }  # name seconds script-lines...

run short 2 "0.5 drag 270 300 270 324 0.2"
run half 2 "0.5 drag 270 300 270 325 0.2"
# Up, then a turn to the right at 1.5 s; the finger is lifted at 1.72 s and the run goes on.
run steer 3 "0.5 drag 270 300 270 340 0.2" "1.5 drag 270 300 370 300 0.2"

python3 - "$tmp" <<'PY'
import json, sys
d = sys.argv[1]
load = lambda n: json.load(open(f"{d}/{n}.json"))
short, half, steer = load("short"), load("half"), load("steer")
for r in (short, half, steer):
    assert r["errors"] == [], r["errors"]
assert short["screen"] == "Menu" and short["state"] == "WELCOME" and short["runs"] == 0, short
assert half["screen"] == "Play" and half["state"] == "PLAYING" and half["runs"] == 1, half
# The starting drag steered straight up at walking speed.
lead = half["members"][0]
assert abs(lead["speedX"]) < 1e-6 and abs(lead["speedZ"] - 10) < 1e-6, lead
# After the turn every member walks right, and keeps walking with the finger lifted.
for m in steer["members"]:
    assert abs(m["speedX"] - 10) < 1e-4 and abs(m["speedZ"]) < 1e-4, m
lead = steer["members"][0]
# About 0.9 s up from the menu spot, then 1.45 s to the right.
assert 13.5 < lead["x"] < 15.5, lead
assert 8 < lead["z"] + 2.25 < 10, lead
# The camera hangs over the leader at the offset it had on the menu (1.15 up the screen).
cam = steer["camera"]
assert abs(cam["x"] - lead["x"]) < 0.2, (cam, lead)
assert abs(cam["z"] - (lead["z"] + 1.15)) < 0.2, (cam, lead)
assert abs(cam["size"] - 9.5) < 1e-4, cam
PY
echo "menu_steering: ok"
