#!/usr/bin/env bash
# Wall time from process start to the end of the first frames of the real program (headless,
# 0.02 virtual seconds: one interactive frame), best and median of several runs in ms. The
# first run reads the images from disk cold or from the page cache; all later ones are warm.
# Usage: bench/startup_time.sh [BINARY] [RUNS]   (default: the release build, 9)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$root/build/release/app/duskpatrol}"
runs="${2:-9}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

times=()
for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$bin" --headless --seconds 0.02 --data-dir "$dir" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
done
mapfile -t sorted < <(printf '%s\n' "${times[@]}" | sort -n)
echo "startup_first_ms ${times[0]}"
echo "startup_best_ms ${sorted[0]}"
echo "startup_median_ms ${sorted[$((runs / 2))]}"
