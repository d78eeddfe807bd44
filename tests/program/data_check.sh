#!/usr/bin/env bash
# The designer's faults in the data files: the shipped files pass tools/check_data.sh; each
# faulty file below fails it with its one line; and a game started on faulty data says the line
# once, however often the scene loads again, and plays on.
set -euo pipefail
bin=$1
repo=$(cd "$(dirname "$0")/../.." && pwd)
resources=${DUSK_RESOURCES_DIR:-$repo/resources}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

bash "$repo/tools/check_data.sh" "$resources" "$bin" 2>"$tmp/shipped.log" ||
    { cat "$tmp/shipped.log"; echo "data_check: FAILED: the shipped data files"; exit 1; }

# A resource folder sharing the shipped sprites, with its own copy of the data files.
make_resources() {
    local dir=$1
    mkdir -p "$dir"
    for part in Characters Sprites Fonts; do ln -s "$resources/$part" "$dir/$part"; done
    cp -r "$resources/Datas" "$dir/Datas"
}

# edit FILE PYTHON: rewrites a data file with a Python expression of its text `t`.
edit() {
    python3 -c 'import sys; p, e = sys.argv[1], sys.argv[2]; t = open(p, newline="").read(); open(p, "w", newline="").write(eval(e))' "$1" "$2"
}

n=0
# expect_fault FILE PYTHON LINE: the edited file fails the check with exactly that line.
expect_fault() {
    local file=$1 change=$2 want=$3
    n=$((n + 1))
    local dir="$tmp/case$n"
    make_resources "$dir"
    edit "$dir/Datas/$file" "$change"
    local rc=0
    "$bin" --check-data --resources "$dir" 2>"$tmp/case$n.log" || rc=$?
    if [ "$rc" -ne 1 ] || [ "$(grep -cxF -- "error: $want" "$tmp/case$n.log")" -ne 1 ]; then
        cat "$tmp/case$n.log"; echo "data_check: FAILED: case $n (exit $rc), no line: $want"; exit 1
    fi
}

expect_fault Difficults.json 't.replace("\"targetEnemies\": 26,", "\"targetEnemies\": 0,", 1)' \
    'Datas/Difficults.json: row 3: "targetEnemies" is 0; it must be at least 1'
expect_fault Difficults.json 't.replace("\"percentZombie\":", "\"percentZombei\":", 1)' \
    'Datas/Difficults.json: row 1: unknown key "percentZombei" (nearest known key: "percentZombie"); it is not read'
expect_fault Difficults.json 't.replace("\"enemySpawnIntervalMin\": 3.0,", "\"enemySpawnIntervalMin\": -3.0,", 1)' \
    'Datas/Difficults.json: row 1: "enemySpawnIntervalMin" is -3.0; it must be above 0'
expect_fault Enemies.json 't.replace("\"speedMVMax\": 4.2", "\"speedMVMax\": 1e300", 1)' \
    'Datas/Enemies.json: "Duck": "speedMVMax" is 1e+300, too large to be finite; it reads as 0'
expect_fault ItemShop.json 't.replace("\"Ranger\"", "\"Rangers\"", 1)' \
    'Datas/ItemShop.json: entry 2 ("Rangers"): the id is not in Datas/CharacterDatas.txt (nearest name: "Ranger"); no skin has this price'
expect_fault ItemShop.json 't.replace("\"price\": 3000", "\"price\": \"3000\"", 1)' \
    'Datas/ItemShop.json: entry 3 ("Medic"): "price" is "3000", not a number; it reads as 0'
expect_fault CharacterDatas.txt 't.replace(",", ",\r\n") + "\r\n"' \
    'Datas/CharacterDatas.txt: name 7: "\r\nSkater\r\n" holds a space or line break; names are not trimmed, so it finds no sprites'

# A game on faulty data: the line once, through a won level and the reload that follows it.
make_resources "$tmp/run"
edit "$tmp/run/Datas/Difficults.json" 't.replace("\"percentDuck\": 0}", "\"percentDuck\": 0, \"note\": \"easy\"}", 1)'
"$bin" --headless --autopilot --seed 2 --seconds 400 --victories 2 --resources "$tmp/run" \
    --data-dir "$tmp/run-data" --report "$tmp/run.json" 2>"$tmp/run.log" ||
    { tail -20 "$tmp/run.log"; echo "data_check: FAILED: the run on faulty data"; exit 1; }
python3 - "$tmp/run.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
want = 'Datas/Difficults.json: row 1: unknown key "note" (nearest known key: "percentZombie"); it is not read'
assert r["errors"] == [want], r["errors"]
assert r["victories"] == 2 and r["sceneLoads"] >= 2, (r["victories"], r["sceneLoads"])
PY
echo "data_check: ok"
