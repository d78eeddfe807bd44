#!/usr/bin/env bash
# Peak resident memory of autopilot play after 5 and after 30 virtual minutes, each run in its
# own process with a fresh preference store; the later peak should stay within 10 % of the
# earlier one (the pools are bounded and nothing leaks).
# Usage: bench/memory_growth.sh [BINARY]   (default: the release build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$root/build/release/app/duskpatrol}"

peak_kb() {
    local dir
    dir="$(mktemp -d)"
    /usr/bin/time -f "%M" -o "$dir/time" "$bin" --headless --autopilot --seconds "$1" \
        --data-dir "$dir" --report "$dir/report.json" >/dev/null 2>&1
    cat "$dir/time"
    rm -rf "$dir"
}

short=$(peak_kb 300)
long=$(peak_kb 1800)
growth=$(awk -v a="$short" -v b="$long" 'BEGIN { printf "%.1f", 100 * (b - a) / a }')
echo "peak_rss_5min_kb $short"
echo "peak_rss_30min_kb $long"
echo "peak_rss_growth_percent $growth"
