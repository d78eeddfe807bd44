#!/usr/bin/env bash
# Designer mistakes that the game answers by going on (an enemy kind without hit points or
# without a data section, a kill target that never finishes, enemies without a speed factor,
# prices and names the shop reads as free or unknown): whole headless games on a resource folder
# with one faulty data file each, the autopilot from a later difficulty row with coins to spend
# (so every kind of enemy turns up) and random input through every screen, with the game's
# invariants checked after every frame. No run may end in a broken invariant, a crash or a
# sanitizer report; naming the faulty value at load is the data checks' business, so error
# lines are allowed here.
set -uo pipefail
bin=$1
resources=${DUSK_RESOURCES_DIR:-$(dirname "$0")/../../resources}
resources=$(cd "$resources" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 - "$resources" "$tmp" <<'PY'
import json, os, shutil, sys
src, out = sys.argv[1], sys.argv[2]
kinds = ("Normal", "Dog", "Duck")

def rows(fn):
    def edit(d):
        for row in d["DIFFICULT"]:
            fn(row)
    return "Difficults.json", edit

def each_kind(fn):
    def edit(d):
        for kind in kinds:
            fn(d[kind])
    return "Enemies.json", edit

def shop(fn):
    def edit(d):
        for item in d["Character"]:
            fn(item)
    return "ItemShop.json", edit

cases = {
    "health_zero": each_kind(lambda k: k.update(maxHealth=0)),
    "health_negative": each_kind(lambda k: k.update(maxHealth=-3)),
    "health_text": each_kind(lambda k: k.update(maxHealth="3")),
    "no_sections": ("Enemies.json", lambda d: d.clear()),
    "target_zero": rows(lambda r: r.update(targetEnemies=0)),
    "no_speed_factor": rows(lambda r: r.pop("enemySpeedExtra", None)),
    "price_text": shop(lambda i: i.update(price=str(i["price"]))),
    "price_negative": shop(lambda i: i.update(price=-1 - i["price"])),
    "names_crlf": ("CharacterDatas.txt", "Default,Ranger,Medic\r\n"),
}
for name, (file, edit) in cases.items():
    d = os.path.join(out, name)
    os.makedirs(os.path.join(d, "Datas"))
    for sub in os.listdir(src):
        if sub != "Datas":
            os.symlink(os.path.join(src, sub), os.path.join(d, sub))
    for f in os.listdir(os.path.join(src, "Datas")):
        shutil.copy(os.path.join(src, "Datas", f), os.path.join(d, "Datas", f))
    path = os.path.join(d, "Datas", file)
    if isinstance(edit, str):
        open(path, "w").write(edit)
    else:
        data = json.load(open(path))
        edit(data)
        json.dump(data, open(path, "w"))
print(" ".join(cases))
PY
cases=$(cd "$tmp" && ls -d */ | tr -d /)

# A later row brings bomb zombies, dogs and ducks; coins let random taps buy skins.
prepare() {  # data-dir resources
    mkdir -p "$1"
    "$bin" --headless --seconds 0.05 --data-dir "$1" --resources "$2" 2>/dev/null
    python3 - "$1/prefs.sqlite3" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, 'int', ?, NULL)",
               [("savedifficult", 12), ("SAVE_COINS", 60000)])
db.commit()
PY
}

pids=()
names=()
for c in $cases; do
    prepare "$tmp/$c/pilot" "$tmp/$c"
    prepare "$tmp/$c/monkey" "$tmp/$c"
    "$bin" --headless --window 540x960 --resources "$tmp/$c" --seconds 120 --autopilot --seed 3 \
        --data-dir "$tmp/$c/pilot" 2>"$tmp/$c.pilot.log" &
    pids+=($!)
    names+=("$c.pilot")
    "$bin" --headless --window 540x960 --resources "$tmp/$c" --seconds 120 --monkey 5000 \
        --seed 4 --data-dir "$tmp/$c/monkey" 2>"$tmp/$c.monkey.log" &
    pids+=($!)
    names+=("$c.monkey")
done

failed=0
for i in "${!pids[@]}"; do
    wait "${pids[$i]}"
    rc=$?
    log=$tmp/${names[$i]}.log
    if [ "$rc" -ne 0 ] || grep -qE 'invariant broken|ERROR: (Address|Leak|Undefined)|runtime error:' "$log"; then
        echo "faulty_data_play: ${names[$i]} FAILED (exit $rc)"
        grep -E 'invariant broken|ERROR:|runtime error:' "$log" | head -5
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "faulty_data_play: $(echo $cases | wc -w) faulty data sets played without a broken rule"
exit $failed
