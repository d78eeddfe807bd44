#!/usr/bin/env bash
# Peak resident memory of 60 virtual seconds of autopilot play, for three seeds, each in its own
# process with a fresh preference store: what a phone must hold for a run. Prints each seed's
# peak and the most of them, in KiB.
# Usage: bench/phone_memory.sh [BINARY]   (default: the release build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$root/build/release/app/duskpatrol}"

most=0
for seed in 3 7 11; do
    dir="$(mktemp -d)"
    /usr/bin/time -f "%M" -o "$dir/time" "$bin" --headless --autopilot --seconds 60 --seed "$seed" \
        --data-dir "$dir" >/dev/null 2>&1
    kb=$(cat "$dir/time")
    rm -rf "$dir"
    echo "peak_rss_60s_seed${seed}_kb $kb"
    ((kb > most)) && most=$kb
done
echo "peak_rss_60s_kb $most"
