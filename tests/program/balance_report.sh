#!/usr/bin/env bash
# The balance report: two rows played twice each write a Markdown table (to --report and to
# stdout) and a PNG plot next to it, every run ending at its first result without a continue.
# With both pilots the report holds a table for each under its pilot's name and says what the
# novice lacks. A single run stops at its first victory or defeat; a half-given --balance is
# refused.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$bin" --balance 2 2 --jobs 4 --report "$tmp/out/table.md" >"$tmp/stdout.md" 2>"$tmp/log"
test -s "$tmp/out/table.png"
cmp "$tmp/stdout.md" "$tmp/out/table.md"

python3 - "$tmp/out" <<'PY'
import struct, sys
d = sys.argv[1]
lines = [l for l in open(f"{d}/table.md").read().splitlines() if l.startswith("|")]
header, rows = lines[0], lines[2:]
assert "Win rate" in header and "Run length" in header and "Coins per run" in header, header
assert len(rows) == 2, rows
for level, row in enumerate(rows, 1):
    cells = [c.strip() for c in row.strip("|").split("|")]
    assert cells[0] == str(level) and cells[2] == "2", cells
    assert float(cells[4]) > 0, cells  # every run lasted some time
png = open(f"{d}/table.png", "rb").read()
assert png[:8] == b"\x89PNG\r\n\x1a\n", png[:8]
w, h = struct.unpack(">II", png[16:24])
assert w >= 400 and h >= 300, (w, h)
PY

"$bin" --balance 1 2 --pilot both --jobs 4 --report "$tmp/both/table.md" >/dev/null 2>"$tmp/log"
test -s "$tmp/both/table.png"
python3 - "$tmp/both/table.md" <<'PY'
import sys
text = open(sys.argv[1]).read()
head, _, rest = text.partition("## Expert")
expert, _, novice = rest.partition("## Novice")
assert "--pilot both" in head, head
for handicap in ("0.3 s late", "20 degrees", "every 0.25 s", "ignores coins", "a stray only"):
    assert handicap in head, (handicap, head)
for table in (expert, novice):
    rows = [l for l in table.splitlines() if l.startswith("| 1 |")]
    assert len(rows) == 1 and rows[0].split("|")[3].strip() == "2", table
PY

"$bin" --headless --autopilot --single-run --seed 4 --seconds 300 --data-dir "$tmp/one" \
    --report "$tmp/one.json" 2>/dev/null
python3 - "$tmp/one.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["victories"] + r["defeats"] == 1 and r["runs"] == 1 and r["continues"] == 0, r
assert 0 < r["runSeconds"] < r["seconds"], r
PY

# Levels past the table's last row are played on that row, and the table marks them.
resources=${DUSK_RESOURCES_DIR:-$(cd "$(dirname "$0")/../.." && pwd)/resources}
mkdir -p "$tmp/short"
for part in Characters Sprites Fonts; do ln -s "$resources/$part" "$tmp/short/$part"; done
cp -r "$resources/Datas" "$tmp/short/Datas"
python3 - "$tmp/short/Datas/Difficults.json" <<'PY'
import json, sys
t = json.load(open(sys.argv[1]))
t["DIFFICULT"] = t["DIFFICULT"][:1]
json.dump(t, open(sys.argv[1], "w"))
PY
"$bin" --balance 2 1 --jobs 2 --resources "$tmp/short" --report "$tmp/short.md" >/dev/null 2>"$tmp/log"
python3 - "$tmp/short.md" <<'PY'
import sys
text = open(sys.argv[1]).read()
cells = [[c.strip() for c in l.strip("|").split("|")] for l in text.splitlines() if l.startswith("|")][2:]
assert [c[0] for c in cells] == ["1", "2*"], cells
assert '* 1 level lies past the last row of "Datas/Difficults"' in text, text
PY

# A faulty row further down the table reads as the game reads it (a text target is 0), and the
# report is still made.
python3 - "$tmp/short/Datas/Difficults.json" <<'PY'
import json, sys
t = json.load(open(sys.argv[1]))
t["DIFFICULT"] += [dict(t["DIFFICULT"][0], targetEnemies="20"), 7]
json.dump(t, open(sys.argv[1], "w"))
PY
"$bin" --balance 1 1 --resources "$tmp/short" --report "$tmp/faulty.md" >/dev/null 2>"$tmp/log" ||
    { cat "$tmp/log"; echo "balance_report: FAILED on a faulty row"; exit 1; }
grep -q '^| 1 | 20 | 1 |' "$tmp/faulty.md" || { cat "$tmp/faulty.md"; exit 1; }

if "$bin" --balance 2 2>/dev/null; then
    echo "a --balance without its run count was accepted"
    exit 1
fi
echo "balance_report: ok"
