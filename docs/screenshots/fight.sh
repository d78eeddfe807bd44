#!/usr/bin/env bash
# The fight screenshot: the autopilot wins nine levels headless in a fresh data folder, then
# plays 24 seconds of level 10 in an offscreen window. $1 is the duskpatrol binary.
set -euo pipefail
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$bin" --headless --autopilot --seed 3 --seconds 600 --victories 9 --data-dir "$data" 2>/dev/null
SDL_VIDEODRIVER=offscreen "$bin" --autopilot --seed 7 --seconds 24 --data-dir "$data" \
    --screenshot "$(dirname "$0")/fight.png" 2>/dev/null
