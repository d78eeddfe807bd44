#!/usr/bin/env bash
# Progress on a real full disk and a real read-only folder: the data folder sits on a small
# tmpfs (root only; without it the test says so and is skipped, and the store's unit tests
# cover the same faults through an injected one).
#  1. Nearly full: 256 KiB left when the autopilot starts playing. The store's write-ahead log,
#     folded back every few pages, stays small and reuses its room, so the saves go on, the disk
#     keeps most of what was free, and nothing is reported; killed, the store holds every write
#     that returned.
#  2. Full at the start: the game reads the player's progress, the sound is switched off on
#     the settings panel while nothing can be saved, then the space comes back while the game
#     sits on the menu writing nothing more: the switch reaches the disk all the same.
#  3. A read-only folder: the game reads the progress, says so, and leaves the file as it was.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
disk=$tmp/disk
view=$tmp/view
game=""
cleanup() {
    if [ -n "$game" ]; then
        kill -9 "$game" 2>/dev/null || true
        wait "$game" 2>/dev/null || true
    fi
    mountpoint -q "$view" 2>/dev/null && umount "$view"
    mountpoint -q "$disk" 2>/dev/null && umount "$disk"
    rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -p "$disk" "$view"
if ! mount -t tmpfs -o size=1m tmpfs "$disk" 2>"$tmp/mount.log"; then
    echo "store_full_disk: SKIPPED: cannot mount a small tmpfs here ($(tr -d '\n' <"$tmp/mount.log"))"
    exit 77
fi
export SDL_VIDEODRIVER=offscreen
# Mesa's software driver leaves allocations behind at unload that no frame names.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
data=$disk/data

fail() {
    echo "store_full_disk: FAILED: $*"
    for log in "$tmp"/*.log; do
        echo "== $log"
        { grep -v '^pref ' "$log" || true; } | tail -15
    done
    exit 1
}
fill() { dd if=/dev/zero of="$disk/fill" bs=4k 2>/dev/null || true; }
free_kib() { df --output=avail "$disk" | tail -1 | tr -d ' '; }
# Waits up to $2 seconds for a line matching $1 in the log $3.
await() {
    for _ in $(seq 1 $(($2 * 20))); do
        grep -q -- "$1" "$3" && return 0
        sleep 0.05
    done
    return 1
}
seed() {  # level coins
    python3 - "$data/prefs.sqlite3" "$1" "$2" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO prefs VALUES ('savelevel', 'int', ?, NULL)", (int(sys.argv[2]),))
db.execute("INSERT OR REPLACE INTO prefs VALUES ('SAVE_COINS', 'int', ?, NULL)", (int(sys.argv[3]),))
db.commit()
PY
}
stored() {  # key
    python3 - "$data/prefs.sqlite3" "$1" <<'PY'
import sqlite3, sys
db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
assert db.execute("PRAGMA integrity_check").fetchone()[0] == "ok"
row = db.execute("SELECT coalesce(int_value, text_value) FROM prefs WHERE key = ?", (sys.argv[2],)).fetchone()
print("" if row is None else row[0])
PY
}

"$bin" --headless --seconds 0.1 --data-dir "$data" 2>/dev/null
seed 4 500

# ---- 1. nearly full during play -------------------------------------------------------------
fill
truncate -s "-256K" "$disk/fill"
DUSK_TRACE_PREFS=1 "$bin" --headless --autopilot --seed 3 --seconds 100000 --data-dir "$data" \
    2>"$tmp/play.log" &
game=$!
await "pref written SAVE_COINS" 30 "$tmp/play.log" || fail "the autopilot saved no coins"
before=$(grep -c "^pref written" "$tmp/play.log")
largest=0
for _ in $(seq 1 60); do
    size=$(stat -c %s "$data/prefs.sqlite3-wal" 2>/dev/null || echo 0)
    [ "$size" -gt "$largest" ] && largest=$size
    sleep 0.05
done
after=$(grep -c "^pref written" "$tmp/play.log")
left=$(free_kib)
kill -9 "$game"
wait "$game" 2>/dev/null || true
game=""
rm -f "$disk/fill"
# The writer gathers the changes of a fifth of a second into one write, so 3 s of play make up
# to fifteen writes (a line for each key in them); a handful shows the saves go on.
[ "$after" -ge $((before + 5)) ] || fail "only $((after - before)) saves returned in 3 s"
[ "$largest" -le 131072 ] || fail "the log grew to $largest bytes"
[ "$left" -ge 96 ] || fail "only $left KiB of the 256 are left after 3 s of play"
! grep -q "Preference store" "$tmp/play.log" || fail "the store complained"
for key in SAVE_COINS savelevel; do
    last=$(grep "^pref written $key " "$tmp/play.log" | tail -1 | cut -d' ' -f4)
    under_way=$(grep "^pref writing $key " "$tmp/play.log" | tail -1 | cut -d' ' -f4)
    found=$(stored "$key")
    [ "$found" = "$last" ] || [ "$found" = "$under_way" ] ||
        fail "$key is $found on disk; the last write that returned was $last"
done
echo "store_full_disk: ok: nearly full during play: $((after - before)) saves in 3 s, the log" \
    "at most $largest bytes, $left KiB still free, coins $(stored SAVE_COINS) kept"

# ---- 2. full at the start --------------------------------------------------------------------
# A clean close first folds the killed game's log into the file and takes it away.
"$bin" --headless --seconds 0.1 --data-dir "$data" 2>/dev/null
seed 7 900
fill
printf '%s\n' "1.0 tap BtnSetting" "1.6 tap SoundToggle" "2.2 tap BtnClose" >"$tmp/sound.script"
DUSK_TRACE_PREFS=1 "$bin" --window 360x640 --seconds 14 --data-dir "$data" \
    --script "$tmp/sound.script" --report "$tmp/start.json" 2>"$tmp/start.log" &
game=$!
await "could not save" 30 "$tmp/start.log" || fail "no line about the full disk at the start"
await "pref kept mute 0" 30 "$tmp/start.log" || fail "the sound switch was not kept in memory"
rm -f "$disk/fill"
wait "$game" || fail "the run on a full disk ended with an error code"
game=""
grep -q "saving again" "$tmp/start.log" || fail "the switch was not saved once there was room"
python3 - "$tmp/start.json" <<'PY' || fail "the report of the full start"
import json, sys
r = json.load(open(sys.argv[1]))
assert (r["level"], r["coins"]) == (7, 900), ("the progress was not read", r["level"], r["coins"])
assert r["store"]["state"] == "saving", r["store"]
store_lines = [e for e in r["errors"] if "Preference store" in e]
assert len(store_lines) == 1 and "has room" in store_lines[0], r["errors"]
PY
[ "$(stored mute)" = "0" ] || fail "the sound switch is $(stored mute) on disk, not 0"
echo "store_full_disk: ok: full at the start: progress read, the sound switch saved once there was room"

# ---- 3. a read-only folder -------------------------------------------------------------------
before=$(sha256sum "$data/prefs.sqlite3" | cut -d' ' -f1)
mount --bind "$data" "$view"
mount -o remount,ro,bind "$view"
"$bin" --headless --autopilot --seconds 60 --data-dir "$view" --report "$tmp/ro.json" \
    2>"$tmp/ro.log" || fail "the run on a read-only folder ended with an error code"
python3 - "$tmp/ro.json" <<'PY' || fail "the report of the read-only run"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["store"]["state"] == "readOnly", r["store"]
assert r["store"]["warning"] == "Progress can't be saved: the save file is read-only", r["store"]
assert r["coins"] > 900, ("the game did not play on", r["coins"])
assert any("cannot be written" in e for e in r["errors"]), r["errors"]
PY
umount "$view"
[ "$(sha256sum "$data/prefs.sqlite3" | cut -d' ' -f1)" = "$before" ] || fail "the read-only store changed"
echo "store_full_disk: ok: a read-only folder: progress read, nothing written"
