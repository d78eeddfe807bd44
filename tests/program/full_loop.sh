#!/usr/bin/env bash
# The whole loop as the autopilot plays it for 6 virtual minutes: defeats with and without a
# continue, victories with claimed bonuses, every return to the menu a clean scene reload, and
# the analytics file holding one start per run and one end per result. The game plays from a
# resource folder of the test's own: the game's sprites and fonts with the data of
# tests/program/data/full_loop/, one short difficulty row crowded with dogs, bomb zombies and
# ducks, and enemy numbers of its own, so that every step of the loop comes within minutes on any
# seed whatever the shipped tuning. The steps are counted over the three seeds together.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/lib/own_resources.sh"
own_resources "$tmp/resources" "$(dirname "$0")/data/full_loop"
seeds=(1 2 3)
for seed in "${seeds[@]}"; do
    "$bin" --headless --autopilot --seed "$seed" --seconds 360 --data-dir "$tmp/$seed" \
        --resources "$tmp/resources" --report "$tmp/$seed.json" 2>"$tmp/$seed.log" &
done
wait
python3 - "$tmp" "${seeds[@]}" <<'PY'
import json, sys
tmp, seeds = sys.argv[1], sys.argv[2:]
fields = ("runs", "victories", "defeats", "continues", "claims", "sceneLoads", "errors")
reports = {seed: json.load(open(f"{tmp}/{seed}.json")) for seed in seeds}
def check(ok, what, seed=None):
    if not ok:
        shown = {s: {k: r.get(k) for k in fields} for s, r in reports.items()}
        sys.exit(f"full_loop: {'seed ' + seed + ': ' if seed else ''}{what}: {json.dumps(shown)}")
for seed, report in reports.items():
    check(report["errors"] == [], "error lines", seed)
    check(report["missingSprites"] == [], "sprites the scene asked for and could not find", seed)
    check(report["victories"] >= 3, "too few victories", seed)
    # Each run but the first starts from a reload back to the menu.
    check(report["sceneLoads"] >= report["runs"], "a run started without a fresh scene", seed)
    events = [json.loads(line) for line in open(f"{tmp}/{seed}/analytics.jsonl")]
    starts = sum(e.get("name") == "StartGame" for e in events)
    ends = sum(e.get("name") == "EndGame" for e in events)
    check(starts == report["runs"], f"{starts} StartGame lines", seed)
    check(ends == report["victories"] + report["defeats"], f"{ends} EndGame lines", seed)
total = {k: sum(r[k] for r in reports.values()) for k in ("defeats", "continues", "claims")}
check(total["continues"] >= 1, "no defeat was continued")
check(total["defeats"] > total["continues"], "no defeat went back to the menu")
check(total["claims"] >= 1, "no bonus was claimed")
PY
echo "full_loop: ok"
