#!/usr/bin/env bash
# The soak run: one headless process lets the autopilot play for VIRTUAL_SECONDS (two hours by
# default) at full speed, through many runs: victories and level-ups, defeats, continues paid
# with rewarded advertisements, claimed bonuses and every return to the menu. The program
# samples its memory and live objects (--sample-every) and bench/soak_check.py then requires
# no error line, the game still playing at the end, and no growth between the first and the
# last stretch of the run (the tolerances and their reasons are in soak_check.py).
# Usage: bench/soak.sh [--level N] [--seed N] [--keep DIR] [VIRTUAL_SECONDS [BINARY]]
#   --level N   start the store on level N (and its difficulty row) instead of a new game
#   --keep DIR  keep the report, the log and the data folder in DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
level=1
seed=1
keep=""
while [ $# -gt 0 ]; do
    case "$1" in
        --level) level=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --keep) keep=$2; shift 2 ;;
        *) break ;;
    esac
done
seconds=${1:-7200}
bin=${2:-$root/build/release/app/duskpatrol}

if [ -n "$keep" ]; then
    out=$keep
    rm -rf "$out/data" && mkdir -p "$out"
else
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out/data"

if [ "$level" -gt 1 ]; then
    # A moment on the menu creates the store; then it is moved on to the level and its row.
    "$bin" --headless --seconds 0.05 --data-dir "$out/data" 2>/dev/null
    python3 - "$out/data/prefs.sqlite3" "$level" <<'PY'
import sqlite3, sys
db, level = sqlite3.connect(sys.argv[1]), int(sys.argv[2])
db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, 'int', ?, NULL)",
               [("savelevel", level), ("savedifficult", level - 1)])
db.commit()
PY
fi

# About 120 samples over the run, whatever its length.
period=$(awk -v s="$seconds" 'BEGIN { p = s / 120; printf "%g", p < 1 ? 1 : p }')
start=$(date +%s.%N)
status=0
"$bin" --headless --autopilot --seconds "$seconds" --seed "$seed" --sample-every "$period" \
    --data-dir "$out/data" --report "$out/report.json" 2>"$out/log.txt" || status=$?
wall=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')

echo "soak: $seconds virtual seconds from level $level, seed $seed, $wall s wall, exit $status"
python3 "$root/bench/soak_check.py" --status "$status" --level "$level" \
    "$out/report.json" "$out/log.txt" "$seconds"
