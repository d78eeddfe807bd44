#!/usr/bin/env bash
# Random input: five seeds in parallel, each sending DUSK_MONKEY_EVENTS seeded pointer events
# (100,000 by default) over DUSK_MONKEY_SECONDS virtual seconds (1,200) with the game's
# invariants checked after every frame. Every run must exit 0 having sent all its events, with
# no error line and no sanitizer report. The sanitizer test preset sets smaller numbers, as the
# instrumented game runs many times slower. A failing seed is named so it can be replayed:
#   duskpatrol --headless --monkey N --seconds S --seed SEED
set -uo pipefail
bin=$1
events=${DUSK_MONKEY_EVENTS:-100000}
seconds=${DUSK_MONKEY_SECONDS:-1200}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

seeds=(1 2 3 4 5)
pids=()
for seed in "${seeds[@]}"; do
    "$bin" --headless --window 540x960 --seconds "$seconds" --monkey "$events" --seed "$seed" \
        --data-dir "$tmp/data$seed" --report "$tmp/$seed.json" 2>"$tmp/$seed.log" &
    pids+=($!)
done

failed=0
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
