#!/usr/bin/env bash
# Two games on one data folder: the first plays with the autopilot; a second started meanwhile
# finds the folder taken, reads the first one's progress, says so in its report and on screen,
# and plays a minute with the autopilot without writing anything. The first one's progress is
# what the store holds at the end, and a third game afterwards saves as usual.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
first=""
cleanup() {
    if [ -n "$first" ]; then
        kill -9 "$first" 2>/dev/null || true
        wait "$first" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
data=$tmp/data
fail() {
    echo "store_second_game: FAILED: $*"
    for log in "$tmp"/*.log; do
        echo "== $log"
        { grep -v '^pref ' "$log" || true; } | tail -10
    done
    exit 1
}

DUSK_TRACE_PREFS=1 "$bin" --headless --autopilot --seed 4 --seconds 100000 --data-dir "$data" \
    2>"$tmp/first.log" &
first=$!
for _ in $(seq 1 600); do
    grep -q "^pref written SAVE_COINS" "$tmp/first.log" && break
    sleep 0.05
done
grep -q "^pref written SAVE_COINS" "$tmp/first.log" || fail "the first game saved no coins"

DUSK_TRACE_PREFS=1 "$bin" --headless --autopilot --seed 5 --seconds 60 --data-dir "$data" \
    --report "$tmp/second.json" 2>"$tmp/second.log" || fail "the second game ended with an error code"
kill -9 "$first"
wait "$first" 2>/dev/null || true
first=""

! grep -q "^pref writ" "$tmp/second.log" || fail "the second game wrote to the store"
python3 - "$tmp/second.json" "$tmp/first.log" "$data/prefs.sqlite3" <<'PY' || fail "the checks"
import json, sqlite3, sys
report = json.load(open(sys.argv[1]))
first = [l.split(" ", 3) for l in open(sys.argv[2], errors="replace") if l.startswith("pref ")]
assert report["store"]["state"] == "otherGame", report["store"]
assert report["store"]["warning"] == \
    "Progress can't be saved: the game is open in another window", report["store"]
assert len(report["errors"]) == 1 and "another copy of the game" in report["errors"][0], \
    report["errors"]
assert report["runs"] > 0, "the second game did not play"
db = sqlite3.connect(sys.argv[3])
for key in ("SAVE_COINS", "savelevel"):
    returned = [p[3].strip() for p in first if p[1] == "written" and p[2] == key]
    under_way = [p[3].strip() for p in first if p[1] == "writing" and p[2] == key]
    row = db.execute("SELECT int_value FROM prefs WHERE key = ?", (key,)).fetchone()
    found = str(row[0]) if row else None
    allowed = {returned[-1] if returned else None, under_way[-1] if under_way else None}
    assert found in allowed, (key, found, "the first game's last write", allowed)
print(f"store_second_game: ok: the second game played {report['runs']} runs read-only; the store "
      f"keeps the first one's {db.execute('SELECT int_value FROM prefs WHERE key = ?', ('SAVE_COINS',)).fetchone()[0]} coins")
PY

"$bin" --headless --seconds 1 --data-dir "$data" --report "$tmp/third.json" 2>"$tmp/third.log" ||
    fail "the third game ended with an error code"
python3 - "$tmp/third.json" <<'PY' || fail "the third game"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["store"]["state"] == "saving" and r["errors"] == [], (r["store"], r["errors"])
PY
echo "store_second_game: ok"
