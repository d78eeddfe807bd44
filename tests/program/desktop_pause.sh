#!/usr/bin/env bash
# The desktop window on a private Xvfb server, played with real pointer and key events from
# xdotool: the menu's button starts a run, Escape pauses it and Escape again resumes it; a
# window that is hidden or loses its focus pauses the run, and coming back finds the pause panel
# up; Escape on the main menu with nothing open closes the program. Each run's report, written
# when the program ends, tells whether the run is paused.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
xvfb=""
app=""
cleanup() {
    if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "desktop_pause: FAILED: $*" >&2
    cat "$tmp"/*.log >&2 2>/dev/null || true
    exit 1
}
command -v Xvfb >/dev/null || fail "Xvfb missing"
command -v xdotool >/dev/null || fail "xdotool missing"
# Mesa's software driver leaves allocations behind at unload that no frame names.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"

# The runs are real time, so on a busy machine the first enemies could reach the squad before
# the test's key or focus change arrives. Enemies that stand still, and a squad that stands
# still too, keep each run alive until it is paused: the test is about pausing, not fights.
resources=${DUSK_RESOURCES_DIR:-$(dirname "$0")/../../resources}
cp -r "$resources" "$tmp/res"
python3 - "$tmp/res/Datas/Enemies.json" <<'PY'
import json, sys
path = sys.argv[1]
enemies = json.load(open(path))
for section in enemies.values():
    for key in ("speedMVMin", "speedMVMax", "chargeSpeed"):
        if key in section:
            section[key] = 0
json.dump(enemies, open(path, "w"), indent=2)
PY

source "$(dirname "$0")/lib/xvfb.sh"
start_xvfb "$tmp" 800x800 || fail "Xvfb did not start"
export DISPLAY=$xvfb_display
unset SDL_VIDEODRIVER

# Waits until the analytics lines in the run's data folder hold `what`: the game writes
# "activate" once its first frames have run and "StartGame" when a run starts.
wait_for() {  # name what
    for _ in $(seq 1 200); do
        grep -q "$2" "$tmp/$1/analytics.jsonl" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
# Starts the program in a 270 x 480 window and waits until it plays.
open_window() {  # name
    "$bin" --window 270x480 --seconds 120 --data-dir "$tmp/$1" --report "$tmp/$1.json" \
        --resources "$tmp/res" 2>"$tmp/$1.log" &
    app=$!
    wid=$(timeout 30 xdotool search --sync --name "Dusk Patrol" | head -n 1)
    [ -n "$wid" ] || fail "$1: no window"
    wait_for "$1" '"activate"' || fail "$1: the game did not start"
    sleep 0.5
}
# Two clicks on the menu's bottom button start a run: the first opens the shop, the second plays
# the centred skin. No drag steers the squad, so it stands where it began.
start_run() {  # name
    for _ in 1 2; do
        xdotool mousemove --window "$wid" 135 434 click 1
        sleep 0.6
    done
    wait_for "$1" StartGame || fail "$1: the shop's button did not start a run"
    sleep 0.5
}
escape() {
    xdotool windowfocus --sync "$wid"
    xdotool key Escape
    sleep 0.8
}
close_window() {
    kill "$app"
    wait "$app" || true
    app=""
}

open_window paused
start_run paused
escape
close_window

open_window resumed
start_run resumed
escape
escape
close_window

open_window hidden
start_run hidden
xdotool windowunmap --sync "$wid"
sleep 1
xdotool windowmap --sync "$wid"
sleep 1
close_window

open_window unfocused
start_run unfocused
xdotool windowfocus --sync "$wid"
sleep 0.3
# The root window takes the keyboard's focus, as another program's window would.
xdotool windowfocus --sync "$(xdotool search --maxdepth 0 --name '' | head -n 1)"
sleep 1
close_window

open_window quit
escape
for _ in $(seq 1 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "Escape on the menu did not close the program"
wait "$app" || fail "the program closed with an error"
app=""

python3 - "$tmp" <<'PY'
import json, sys
d = sys.argv[1]
load = lambda n: json.load(open(f"{d}/{n}.json"))
for name, paused in (("paused", True), ("resumed", False), ("hidden", True), ("unfocused", True)):
    r = load(name)
    assert r["errors"] == [], (name, r["errors"])
    assert r["runs"] == 1 and r["state"] == "PLAYING" and r["screen"] == "Play", (name, r)
    assert r["paused"] is paused, (name, r["paused"])
quit_ = load("quit")
assert quit_["errors"] == [] and quit_["screen"] == "Menu" and quit_["runs"] == 0, quit_
PY
echo "desktop_pause: ok"
