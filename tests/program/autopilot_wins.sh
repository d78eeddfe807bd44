#!/usr/bin/env bash
# The autopilot wins the first level: ten seeded headless runs from fresh data folders, each
# playing with pointer input only for up to 300 virtual seconds and stopping at the first win.
# At least nine must win, and each winner's store must hold level 2, difficulty row 1 and the
# coins it picked up. The runs go in parallel to keep the test short. The first level is a
# row of the test's own, a field of slow zombies only, so the test checks the autopilot and the
# stored progress rather than the shipped table's tuning.
set -uo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/lib/own_resources.sh"
own_resources "$tmp/resources" <<'JSON'
{"DIFFICULT": [
  {"targetEnemies": 20, "enemySpawnIntervalMin": 3.0, "enemySpawnIntervalMax": 4.5,
   "percentSpawnAround": 25, "enemySpeedExtra": 0.8, "percentZombie": 100,
   "percentZombieIdle": 0, "percentZombieRun": 0, "percentDuck": 0},
  {"targetEnemies": 25, "enemySpawnIntervalMin": 2.5, "enemySpawnIntervalMax": 4.0,
   "percentSpawnAround": 30, "enemySpeedExtra": 0.9, "percentZombie": 90,
   "percentZombieIdle": 0, "percentZombieRun": 0, "percentDuck": 10}
]}
JSON

for seed in 1 2 3 4 5 6 7 8 9 10; do
    "$bin" --headless --autopilot --seed "$seed" --seconds 300 --victories 1 \
        --resources "$tmp/resources" --data-dir "$tmp/data$seed" \
        --report "$tmp/report$seed.json" 2>"$tmp/log$seed.txt" &
done
wait

python3 - "$tmp" <<'PY'
import json, os, sqlite3, sys
d = sys.argv[1]
wins = 0
for seed in range(1, 11):
    path = f"{d}/report{seed}.json"
    if not os.path.exists(path):
        print(f"seed {seed}: no report")
        continue
    r = json.load(open(path))
    assert r["errors"] == [], (seed, r["errors"])
    db = sqlite3.connect(f"{d}/data{seed}/prefs.sqlite3")
    prefs = {k: v for k, v in db.execute("select key, int_value from prefs where kind = 'int'")}
    won = r["victories"] >= 1
    print(f"seed {seed}: {'won' if won else 'lost'} at {r['seconds']:.0f} s, runs {r['runs']}, "
          f"defeats {r['defeats']}, kills {r['kills']}, coins {r['coins']}, store {prefs}")
    if not won:
        continue
    assert r["victories"] == 1 and r["kills"] >= 20, (seed, r)
    assert prefs.get("savelevel") == 2, (seed, prefs)
    assert prefs.get("savedifficult") == 1, (seed, prefs)
    assert r["coins"] > 0 and prefs.get("SAVE_COINS") == r["coins"], (seed, prefs, r["coins"])
    wins += 1
print(f"autopilot_wins: {wins} of 10 seeds won level 1")
assert wins >= 9, "autopilot_wins: FAILED"
PY
