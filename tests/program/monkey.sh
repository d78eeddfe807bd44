#!/usr/bin/env bash
# Random input: five seeds in parallel, each sending DUSK_MONKEY_EVENTS seeded pointer events
# (100,000 by default) over DUSK_MONKEY_SECONDS virtual seconds (1,200) with the game's
# invariants checked after every frame, and one autopilot run with the same checks that wins at
# least one level. Every run must exit 0 having sent all its events, with no error line and no
# sanitizer report. The sanitizer test preset sets smaller numbers, as the
# instrumented game runs many times slower. A failing seed is named so it can be replayed:
#   duskpatrol --headless --monkey N --seconds S --seed SEED
set -uo pipefail
bin=$1
events=${DUSK_MONKEY_EVENTS:-100000}
seconds=${DUSK_MONKEY_SECONDS:-1200}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Seeds 1 to 3 start a new game; 4 and 5 start rich and further on, so the shop sells skins and
# the later difficulty rows bring every kind of enemy.
prepare() {  # seed difficulty-row coins
    mkdir -p "$tmp/data$1"
    "$bin" --headless --seconds 0.05 --data-dir "$tmp/data$1" 2>/dev/null
    python3 - "$tmp/data$1/prefs.sqlite3" "$2" "$3" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, 'int', ?, NULL)",
               [("savedifficult", int(sys.argv[2])), ("SAVE_COINS", int(sys.argv[3]))])
db.commit()
PY
}
prepare 4 6 20000
prepare 5 12 60000

seeds=(1 2 3 4 5)
pids=()
for seed in "${seeds[@]}"; do
    "$bin" --headless --window 540x960 --seconds "$seconds" --monkey "$events" --seed "$seed" \
        --data-dir "$tmp/data$seed" --report "$tmp/$seed.json" 2>"$tmp/$seed.log" &
    pids+=($!)
done

# Random input cannot win a level; the autopilot does, with the same checks, so the victory
# screen and the reward popup are held to the same invariants.
"$bin" --headless --window 540x960 --seconds "$seconds" --autopilot --seed 6 \
    --data-dir "$tmp/data6" --report "$tmp/6.json" 2>"$tmp/6.log" &
pilot=$!

failed=0
if ! wait "$pilot" || grep -qE '^error: |ERROR: (Address|Leak|Undefined)|runtime error:' "$tmp/6.log" ||
    ! python3 -c "import json,sys; sys.exit(json.load(open('$tmp/6.json'))['victories'] < 1)"; then
    echo "monkey: the autopilot's checked run FAILED; replay: $bin --headless --autopilot" \
        "--seconds $seconds --seed 6"
    grep -E '^error: |ERROR:|runtime error:' "$tmp/6.log" | head -20
    failed=1
else
    python3 -c "import json; r = json.load(open('$tmp/6.json'))
print(f\"monkey: autopilot seed 6, {r['victories']} levels won, {r['defeats']} lost\")"
fi
for i in "${!seeds[@]}"; do
    seed=${seeds[$i]}
    wait "${pids[$i]}"
    rc=$?
    log=$tmp/$seed.log
    why=""
    if [ "$rc" -ne 0 ]; then
        why="exit code $rc"
    elif grep -qE '^error: |ERROR: (Address|Leak|Undefined)|runtime error:' "$log"; then
        why="an error line"
    elif ! grep -q "monkey: seed $seed, $events events" "$log"; then
        why="not all $events events sent"
    fi
    if [ -n "$why" ]; then
        echo "monkey: seed $seed FAILED ($why); replay: $bin --headless --monkey $events" \
            "--seconds $seconds --seed $seed"
        grep -E '^error: |ERROR:|runtime error:|monkey:' "$log" | head -20
        failed=1
    else
        grep "monkey: seed $seed, [0-9]" "$log"
    fi
done
exit $failed
