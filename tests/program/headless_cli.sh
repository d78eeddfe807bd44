#!/usr/bin/env bash
# The headless program: a long virtual run is fast and reports valid JSON; bad options are
# refused with a message and a non-zero exit.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$bin" --headless --seconds 600 --seed 3 --data-dir "$tmp/data" --report "$tmp/report.json" 2>"$tmp/log"
python3 - "$tmp/report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["frames"] == 36000, r["frames"]
assert abs(r["seconds"] - 600) < 0.01, r["seconds"]
assert r["errors"] == [], r["errors"]
# 600 virtual seconds must take a small fraction of that on the wall clock.
assert r["wallSeconds"] < 60, r["wallSeconds"]
PY

expect_refused() {
  local want=$1; shift
  if "$bin" "$@" >"$tmp/out" 2>&1; then echo "accepted: $*"; exit 1; fi
  grep -q -- "$want" "$tmp/out" || { echo "no message '$want' for: $*"; cat "$tmp/out"; exit 1; }
}
expect_refused "unknown option '--frobnicate'" --headless --frobnicate
expect_refused "option --seconds needs a value" --headless --seconds
expect_refused "bad value 'abc' for --seed" --headless --seed abc
printf '0 press 10 10\n1 jump\n' >"$tmp/bad.script"
expect_refused "script line 2" --headless --seconds 1 --script "$tmp/bad.script"
echo "headless_cli: ok"
