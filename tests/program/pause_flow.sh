#!/usr/bin/env bash
# Scripted runs of pausing, leaving a run and the back key, headless on a phone-sized window:
# the back key pauses a run and game time stands still however long the panel stays up; it
# resumes the run; Menu from the panel leaves for the main menu with the coins kept and no end
# of the run logged; on the main menu the back key closes the shop, and with nothing open it
# ends the program. The run report says whether the run is paused.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

test_name=pause_flow
source "$(dirname "$0")/lib/scripted_run.sh"
run() { run_in_window 540x960 "$@"; }  # name seconds script-lines...
start="0.5 drag 270 300 270 420 0.3"   # a drag on the menu starts the run and steers it up

run short 4 "$start" "3.0 key escape"
run long 12 "$start" "3.0 key escape"
run resumed 5 "$start" "3.0 key escape" "3.5 key escape"
run left 8 "$start" "3.0 tap BtnPause" "4.0 tap BtnMenu"
run shop 3 "0.3 tap BtnCharacterShop" "1.5 key escape"
run quit 5 "1.0 key escape"
printf '0.5 key space\n' >"$tmp/bad.script"
if "$bin" --headless --seconds 1 --script "$tmp/bad.script" 2>"$tmp/bad.log"; then
    echo "$test_name: FAILED: an unknown key was accepted"
    exit 1
fi
grep -q "script line 1: unknown key 'space'" "$tmp/bad.log" ||
    { cat "$tmp/bad.log"; echo "$test_name: FAILED: no message for the unknown key"; exit 1; }

python3 - "$tmp" <<'PY'
import json, os, sys
d = sys.argv[1]
load = lambda n: json.load(open(f"{d}/{n}.json"))
short, long_, resumed, left, shop, quit_ = (load(n) for n in
                                            ("short", "long", "resumed", "left", "shop", "quit"))
for name, r in (("short", short), ("long", long_), ("resumed", resumed), ("left", left),
                ("shop", shop), ("quit", quit_)):
    assert r["errors"] == [], (name, r["errors"])

# Paused at 3 s: eight more seconds change nothing on the field.
for r in (short, long_):
    assert r["paused"] is True and r["state"] == "PLAYING" and r["screen"] == "Play", r
assert long_["members"] == short["members"], (long_["members"], short["members"])
assert long_["kills"] == short["kills"] and long_["enemies"] == short["enemies"], long_
# Resumed at 3.5 s, the squad walked on.
assert resumed["paused"] is False and resumed["state"] == "PLAYING", resumed
assert resumed["members"][0]["z"] > short["members"][0]["z"] + 3, (resumed["members"],
                                                                  short["members"])

# Left from the panel: back on the menu, one run started and none ended.
assert left["paused"] is False and left["screen"] == "Menu" and left["state"] == "WELCOME", left
assert left["runs"] == 1 and left["defeats"] == 0 and left["victories"] == 0, left
assert left["sceneLoads"] == 2, left["sceneLoads"]
events = [json.loads(line)["name"] for line in open(f"{d}/left/analytics.jsonl")
          if '"event"' in line]
assert events == ["StartGame"], events

# The back key closes the open shop and leaves the program running.
assert shop["shop"]["open"] is False and shop["screen"] == "Menu", shop["shop"]
assert shop["frames"] == 180, shop["frames"]
# With nothing open it ends the program at once, and the report is still written.
assert quit_["frames"] == 61 and quit_["screen"] == "Menu" and quit_["paused"] is False, quit_
PY
echo "$test_name: ok"
