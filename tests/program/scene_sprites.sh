#!/usr/bin/env bash
# Every sprite the scene asks for exists: a headless run through the menu into play, steering
# around, ends with no missing sprite and no error line.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/play.script" <<'SCRIPT'
# Start a run with a drag on the menu, then steer in a few directions.
1.0 drag 270 300 270 600 0.5
3.0 drag 270 480 470 480 1.0
6.0 drag 270 480 70 300 1.0
9.0 drag 270 480 270 100 1.0
SCRIPT
"$bin" --headless --seconds 20 --seed 5 --data-dir "$tmp/data" --script "$tmp/play.script" \
    --report "$tmp/report.json" 2>"$tmp/log" || { tail -20 "$tmp/log"; exit 1; }
python3 - "$tmp/report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["missingSprites"] == [], r["missingSprites"]
assert r["errors"] == [], r["errors"]
PY
echo "scene_sprites: ok"
