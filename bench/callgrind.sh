#!/usr/bin/env bash
# Instructions executed by 60 virtual seconds of autopilot play under callgrind, twice: a
# machine-independent cost of the whole game that should come out the same on both runs.
# Usage: bench/callgrind.sh [BINARY] [SECONDS]   (default: the release build, 60)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$root/build/release/app/duskpatrol}"
seconds="${2:-60}"

total_ir() {
    local dir
    dir="$(mktemp -d)"
    valgrind --tool=callgrind --callgrind-out-file="$dir/out" "$bin" --headless --autopilot \
        --seconds "$seconds" --seed 1 --data-dir "$dir" >/dev/null 2>"$dir/log"
    # callgrind's summary line: "==pid== Collected : N"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$dir/log"
    rm -rf "$dir"
}

first=$(total_ir)
second=$(total_ir)
echo "callgrind_ir_run1 $first"
echo "callgrind_ir_run2 $second"
echo "callgrind_ir_drift $((second - first))"
