#!/usr/bin/env bash
# The whole loop as the autopilot plays it for 6 virtual minutes from a data folder that starts
# on level 33 (the first levels are won nearly every time, so defeats are rare there):
# defeats with and without a continue, victories with claimed bonuses, every return to the menu
# a clean scene reload, and the analytics file holding one start per run and one end per result.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Seeds whose runs show every step of the loop within the 360 virtual seconds; most seeds
# need 300 to 500. A change to what runs in which order within a frame replays every seed
# differently, so the pair is picked again then (about one seed in three qualifies).
seeds=(12 18)
for seed in "${seeds[@]}"; do
    # A moment on the menu creates the store; then it is moved on to level 33.
    "$bin" --headless --seconds 0.1 --data-dir "$tmp/$seed" 2>/dev/null
    python3 - "$tmp/$seed/prefs.sqlite3" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for key, value in (("savelevel", 33), ("savedifficult", 32)):
    db.execute("delete from prefs where key = ?", (key,))
    db.execute("insert into prefs (key, kind, int_value) values (?, 'int', ?)", (key, value))
db.commit()
PY
done
for seed in "${seeds[@]}"; do
    "$bin" --headless --autopilot --seed "$seed" --seconds 360 --data-dir "$tmp/$seed" \
        --report "$tmp/$seed.json" 2>"$tmp/$seed.log" &
done
wait
for seed in "${seeds[@]}"; do
    python3 - "$tmp/$seed.json" "$tmp/$seed/analytics.jsonl" "$seed" <<'PY'
import json, sys
report, analytics, seed = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3]
def check(ok, what):
    if not ok:
        sys.exit(f"full_loop: seed {seed}: {what}: " +
                 json.dumps({k: report.get(k) for k in ("runs", "victories", "defeats",
                             "continues", "claims", "sceneLoads", "errors")}))
check(report["errors"] == [], "error lines")
check(report["missingSprites"] == [], "sprites the scene asked for and could not find")
check(report["continues"] >= 1, "no defeat was continued")
check(report["defeats"] > report["continues"], "no defeat went back to the menu")
check(report["victories"] >= 3 and report["claims"] >= 1, "too few victories or claims")
# Each run but the first starts from a reload back to the menu.
check(report["sceneLoads"] >= report["runs"], "a run started without a fresh scene")
events = [json.loads(line) for line in open(analytics)]
starts = sum(e.get("name") == "StartGame" for e in events)
ends = sum(e.get("name") == "EndGame" for e in events)
check(starts == report["runs"], f"{starts} StartGame lines")
check(ends == report["victories"] + report["defeats"], f"{ends} EndGame lines")
PY
done
echo "full_loop: ok"
