#!/usr/bin/env bash
# The replay check: seeded headless games whose reports must not change when code moves but the
# game does not. Three autopilot runs (seeds 3, 7 and 11, 400 s each) and a random-input run
# (seed 5, 20000 events, 200 s), each on a fresh data folder so no stored progress creeps in.
# The reports are kept without their wall-clock figures, which are the only fields that may
# differ between two builds of the same game.
#
# Usage: bash tools/replay_check.sh record DIR [BINARY]    write the four reports into DIR
#        bash tools/replay_check.sh compare DIR [BINARY]   play them again, diff against DIR
# BINARY defaults to the release build. compare exits 1 and shows the diff on any difference.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}
dir=${2:-}
bin=${3:-build/release/app/duskpatrol}
if [[ "$mode" != record && "$mode" != compare ]] || [[ -z "$dir" ]]; then
    sed -n '2,11p' "$0" >&2
    exit 2
fi
if [[ ! -x "$bin" ]]; then
    echo "replay_check: no $bin; build it first (cmake --build --preset release)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# play NAME ARGS...: one headless game, its report kept as DIR/NAME.json without wall figures.
play() {
    local name=$1 out=$2
    shift 2
    mkdir -p "$work/data-$name"
    "$bin" --headless "$@" --data-dir "$work/data-$name" --report "$work/$name.raw.json" \
        >"$work/$name.log" 2>&1 || {
        echo "replay_check: the $name run failed:" >&2
        tail -20 "$work/$name.log" >&2
        return 1
    }
    python3 - "$work/$name.raw.json" "$out/$name.json" <<'EOF'
import json, sys

def strip(value):
    # Wall-clock time is the machine's, not the game's: every key naming it goes.
    if isinstance(value, dict):
        return {k: strip(v) for k, v in value.items() if "wall" not in k.lower()}
    if isinstance(value, list):
        return [strip(v) for v in value]
    return value

with open(sys.argv[1]) as f:
    report = strip(json.load(f))
with open(sys.argv[2], "w") as f:
    json.dump(report, f, indent=1, sort_keys=True)
    f.write("\n")
EOF
}

playAll() {
    local out=$1
    mkdir -p "$out"
    local pids=()
    for seed in 3 7 11; do
        play "autopilot-$seed" "$out" --autopilot --seconds 400 --seed "$seed" &
        pids+=($!)
    done
    play monkey-5 "$out" --monkey 20000 --seconds 200 --seed 5 &
    pids+=($!)
    local failed=0
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    return $failed
}

if [[ "$mode" == record ]]; then
    playAll "$dir"
    echo "replay_check: recorded $(ls "$dir"/*.json | wc -l) reports in $dir"
    exit 0
fi

playAll "$work/now"
if diff -r -u "$dir" "$work/now"; then
    echo "replay_check: all $(ls "$dir"/*.json | wc -l) reports match $dir"
else
    echo "replay_check: the game plays differently from the reports in $dir" >&2
    exit 1
fi
