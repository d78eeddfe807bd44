#!/usr/bin/env bash
# Progress survives a killed game: the game plays on one data folder and is killed with SIGKILL
# at random moments, 60 times (seeded, so a failure replays), mostly within the first 1.5 s and
# every sixth time after 2 to 3 s. Runs alternate between the
# autopilot, which wins levels and collects coins, and the random input, which buys skins in
# the shop with the coins seeded at the start. With DUSK_TRACE_PREFS the store traces each
# change when the game makes it ("pref set", with the monotonic clock's time), each write of
# its writer before ("pref writing") and after it returned ("pref written"), and each point
# where the game waited for its changes to be synced before showing a result ("pref durable":
# a victory screen, a skin shown as bought). After each kill the store must pass SQLite's
# integrity check, and each of level, difficulty, coins and bought skins must hold:
#  - the last value whose write had returned, or the one write that was under way;
#  - at least what the game had made durable: the value of the last change before the last
#    "pref durable", or a later one (a level won or a skin bought that the game showed);
#  - for coins, at most one second behind what the game showed: the last coin change made a
#    second or more before the kill, or a later one.
# The next run must open the store without a complaint. DUSK_CRASH_KILLS sets the count.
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
KEYS = ("savelevel", "savedifficult", "SAVE_COINS", "SAVE_SKINS")
COIN_LAG = 1.0  # seconds a coin may reach the disk after the game showed it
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


def allowed_from(changes, first):
    """The values a key may hold once its change at index `first` must have landed."""
    return {value for _, value in changes[first:]}


held = read_store()
writes = durable_points = lag_checks = 0
for run in range(kills):
    mode = ["--autopilot"] if run % 2 == 0 else ["--monkey", "1000000"]
    args = [binary, "--headless", "--seconds", "100000", "--seed", str(rng.randrange(1, 1 << 30)),
            "--data-dir", data] + mode
    log_path = os.path.join(tmp, f"run{run}.log")
    with open(log_path, "wb") as log:
        game = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=log,
                                env=dict(os.environ, DUSK_TRACE_PREFS="1"))
        # Every sixth run plays long enough for coins to have been shown a second before the
        # kill, even in a sanitizer's slow build.
        time.sleep(rng.uniform(2.0, 3.0) if run % 6 == 0 else rng.uniform(0.1, 1.5))
        killed_at = time.monotonic()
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
    # Per key: the value of the last write that returned, and a write still under way; every
    # change the game made, with its time; and how many of them the last durable point covered.
    returned, pending, changes, covered = {}, {}, {}, {}
    for line in lines:
        parts = line.split(" ", 3)
        if len(parts) < 2 or parts[0] != "pref":
            continue
        if parts[1] == "durable":
            covered = {key: len(made) for key, made in changes.items()}
            durable_points += 1
            continue
        if parts[1] == "set":
            at, key, value = (line.split(" ", 4) + [""])[2:5]
            changes.setdefault(key, []).append((float(at), value))
            continue
        if len(parts) < 3:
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
        made = changes.get(key, [])
        if covered.get(key):
            must = allowed_from(made, covered[key] - 1)
            if found.get(key) not in must:
                fail(f"after kill {run} ({' '.join(mode)}) {key} is {found.get(key)!r}, but the "
                     f"game had made {made[covered[key] - 1][1]!r} durable before showing it")
    coins = changes.get("SAVE_COINS", [])
    shown = [i for i, (at, _) in enumerate(coins) if at <= killed_at - COIN_LAG]
    if shown:
        lag_checks += 1
        if found.get("SAVE_COINS") not in allowed_from(coins, shown[-1]):
            at, value = coins[shown[-1]]
            fail(f"after kill {run} ({' '.join(mode)}) the coins are {found.get('SAVE_COINS')!r}, "
                 f"but the game showed {value!r} {killed_at - at:.2f} s before the kill")
    held = found

if durable_points == 0 or lag_checks == 0:
    fail(f"the kills never tested the promises: {durable_points} durable points, "
         f"{lag_checks} kills with coins shown over a second before")
print(f"crash_safe: {kills} kills, {writes} returned writes, {durable_points} results made "
      f"durable, {lag_checks} kills with coins a second old; level {held.get('savelevel')}, "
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
