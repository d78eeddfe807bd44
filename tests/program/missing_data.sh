#!/usr/bin/env bash
# A resource folder with a missing, broken or oversized data file stops the start with one line
# naming the file, and a non-zero exit; the --report is written all the same, with the line.
set -euo pipefail
bin=$1
resources=${DUSK_RESOURCES_DIR:-$(dirname "$0")/../../resources}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

expect_stopped() {
  local dir=$1 want=$2
  local rc=0
  rm -f "$tmp/report.json"
  "$bin" --headless --seconds 1 --resources "$dir" --data-dir "$tmp/data" \
      --report "$tmp/report.json" >"$tmp/out" 2>&1 || rc=$?
  if [ "$rc" -eq 0 ]; then echo "started with $want"; cat "$tmp/out"; exit 1; fi
  if [ "$rc" -ge 128 ]; then echo "crashed (exit $rc) with $want"; cat "$tmp/out"; exit 1; fi
  grep -q -- "$want" "$tmp/out" || { echo "no line '$want'"; cat "$tmp/out"; exit 1; }
  # The log echoes a repeated line once and then its count, so both are looked for.
  if [ "$(grep -c -- "$want" "$tmp/out")" -ne 1 ] || grep -q "the line above came" "$tmp/out"; then
    echo "'$want' said more than once"; cat "$tmp/out"; exit 1
  fi
  python3 - "$tmp/report.json" "$want" <<'PY' || { echo "no report naming '$want'"; exit 1; }
import json, sys
r = json.load(open(sys.argv[1]))
assert r["started"] is False and len(r["errors"]) == 1 and sys.argv[2] in r["errors"][0], r
PY
}

cp -r "$resources" "$tmp/missing"
rm "$tmp/missing/Datas/Difficults.json"
expect_stopped "$tmp/missing" "Datas/Difficults.json is missing"

cp -r "$resources" "$tmp/invalid"
printf '{"DIFFICULT": [ {"targetEnemies": 10,' >"$tmp/invalid/Datas/Difficults.json"
expect_stopped "$tmp/invalid" "Datas/Difficults.json is not valid JSON"

cp -r "$resources" "$tmp/shop"
printf 'not json' >"$tmp/shop/Datas/ItemShop.json"
expect_stopped "$tmp/shop" "Datas/ItemShop.json is not valid JSON"

cp -r "$resources" "$tmp/names"
rm "$tmp/names/Datas/CharacterDatas.txt"
expect_stopped "$tmp/names" "Datas/CharacterDatas.txt is missing"
# A data file above 4 MiB is refused before it is read.
cp -r "$resources" "$tmp/big"
python3 -c 'import sys; open(sys.argv[1], "w").write("{\"Character\": []," + " " * (5 << 20) + "}")' \
    "$tmp/big/Datas/ItemShop.json"
expect_stopped "$tmp/big" "bytes, above the limit of 4194304 (4 MiB); it is not read"
echo "missing_data: ok"
