#!/usr/bin/env bash
# Progress survives a killed game: the game plays on one data folder and is killed with SIGKILL
# at random moments, 60 times (seeded, so a failure replays). Runs alternate between the
# autopilot, which wins levels and collects coins, and the random input, which buys skins in
# the shop with the coins seeded at the start. With DUSK_TRACE_PREFS the store traces every
# write before ("pref writing") and after it returned ("pref written"). After each kill the
# store must pass SQLite's integrity check, and each of level, coins and bought skins must hold
# the last value whose write had returned, or the one write that was under way; never an older
# one. The next run must open the store without a complaint. DUSK_CRASH_KILLS sets the count.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$tmp/data"
"$bin" --headless --seconds 0.05 --data-dir "$tmp/data" 2>/dev/null
python3 - "$tmp/data/prefs.sqlite3" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO prefs VALUES ('SAVE_COINS', 'int', 60000, NULL)")
db.commit()
PY

python3 - "$bin" "$tmp" "${DUSK_CRASH_KILLS:-60}" <<'PY'
import os, random, sqlite3, subprocess, sys, time

binary, tmp, kills = sys.argv[1], sys.argv[2], int(sys.argv[3])
data = os.path.join(tmp, "data")
store_file = os.path.join(data, "prefs.sqlite3")
KEYS = ("savelevel", "SAVE_COINS", "SAVE_SKINS")
rng = random.Random(20261222)


def fail(message):
    print("crash_safe: FAILED:", message)
    sys.exit(1)


def read_store():
    db = sqlite3.connect(store_file)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        if verdict != "ok":
            fail(f"integrity check says {verdict!r}")
        rows = db.execute("SELECT key, kind, int_value, text_value FROM prefs").fetchall()
    finally:
        db.close()
    return {k: str(i) if kind == "int" else t for k, kind, i, t in rows}


held = read_store()
writes = 0
for run in range(kills):
    mode = ["--autopilot"] if run % 2 == 0 else ["--monkey", "1000000"]
    args = [binary, "--headless", "--seconds", "100000", "--seed", str(rng.randrange(1, 1 << 30)),
            "--data-dir", data] + mode
    log_path = os.path.join(tmp, f"run{run}.log")
    with open(log_path, "wb") as log:
        game = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=log,
                                env=dict(os.environ, DUSK_TRACE_PREFS="1"))
        time.sleep(rng.uniform(0.1, 1.5))
        if game.poll() is not None:
            errors = [l for l in open(log_path, errors="replace") if l.startswith("error: ")]
            fail(f"run {run} ended by itself with {game.returncode}: {' '.join(args)}\n" +
                 "".join(errors[:5]))
        game.kill()
        game.wait()
    lines = open(log_path, encoding="utf-8", errors="replace").read().splitlines()
    if any(l.startswith("error: ") for l in lines):
        fail(f"run {run} logged an error: " +
             next(l for l in lines if l.startswith("error: ")))
    # Per key: the value of the last write that returned, and a write still under way.
    returned, pending = {}, {}
    for line in lines:
        parts = line.split(" ", 3)
        if len(parts) < 3 or parts[0] != "pref":
            continue
        key, value = parts[2], parts[3] if len(parts) > 3 else ""
        if parts[1] == "writing":
            pending[key] = value
        elif parts[1] == "written":
            returned[key] = value
            pending.pop(key, None)
            writes += 1
    found = read_store()
    for key in KEYS:
        expected = returned.get(key, held.get(key))
        allowed = {expected, pending.get(key)}
        if found.get(key) not in allowed:
            fail(f"after kill {run} ({' '.join(mode)}) {key} is {found.get(key)!r}, but the last "
                 f"write that returned was {expected!r} (under way: {pending.get(key)!r})")
    held = found

print(f"crash_safe: {kills} kills, {writes} returned writes; level {held.get('savelevel')}, "
      f"coins {held.get('SAVE_COINS')}, skins {held.get('SAVE_SKINS')!r}")
PY

# A last, clean run opens the store and reads what the kills left.
"$bin" --headless --seconds 1 --data-dir "$tmp/data" --report "$tmp/final.json" 2>"$tmp/final.log"
python3 - "$tmp/final.json" "$tmp/data/prefs.sqlite3" <<'PY'
import json, sqlite3, sys
report = json.load(open(sys.argv[1]))
assert report["errors"] == [], report["errors"]
db = sqlite3.connect(sys.argv[2])
coins = db.execute("SELECT int_value FROM prefs WHERE key = 'SAVE_COINS'").fetchone()[0]
assert report["coins"] == coins, (report["coins"], coins)
PY
