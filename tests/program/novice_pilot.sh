#!/usr/bin/env bash
# The novice pilot plays whole games as a new player would: on the same seeds and the same
# field of zombies as the expert, every run comes to its end with a clean log and the report
# naming the pilot, and the novice, who leaves coins alone, ends its runs with far fewer coins
# than the expert, who walks to them. A pilot the game does not know, and "both" outside the
# balance report, are refused.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/lib/own_resources.sh"
own_resources "$tmp/resources" <<'JSON'
{"DIFFICULT": [
  {"targetEnemies": 20, "enemySpawnIntervalMin": 3.0, "enemySpawnIntervalMax": 4.5,
   "percentSpawnAround": 25, "enemySpeedExtra": 0.8, "percentZombie": 100,
   "percentZombieIdle": 0, "percentZombieRun": 0, "percentDuck": 0}
]}
JSON

seeds=(1 2 3 4 5 6)
for pilot in expert novice; do
    for seed in "${seeds[@]}"; do
        "$bin" --headless --autopilot --pilot "$pilot" --single-run --seed "$seed" --seconds 300 \
            --resources "$tmp/resources" --data-dir "$tmp/$pilot$seed" \
            --report "$tmp/$pilot$seed.json" 2>"$tmp/$pilot$seed.log" &
    done
done
wait

python3 - "$tmp" "${seeds[@]}" <<'PY'
import json, sys
tmp, seeds = sys.argv[1], sys.argv[2:]
coins = {}
for pilot in ("expert", "novice"):
    coins[pilot] = 0
    for seed in seeds:
        r = json.load(open(f"{tmp}/{pilot}{seed}.json"))
        assert r["errors"] == [], (pilot, seed, r["errors"])
        assert r.get("pilot") == pilot, (pilot, seed, r.get("pilot"))
        assert r["victories"] + r["defeats"] == 1 and r["continues"] == 0, (pilot, seed, r)
        coins[pilot] += r["coins"]
print(f"novice_pilot: coins over {len(seeds)} runs: {coins}")
assert coins["novice"] < 0.6 * coins["expert"], coins
PY

for bad in "clumsy" "both"; do
    if "$bin" --headless --autopilot --pilot "$bad" --seconds 1 >"$tmp/out" 2>&1; then
        echo "novice_pilot: --pilot $bad was accepted"
        exit 1
    fi
    grep -q -- "--pilot" "$tmp/out" || { cat "$tmp/out"; exit 1; }
done
echo "novice_pilot: ok"
