#!/usr/bin/env bash
# The shipped difficulty table keeps the first levels learnable: over 20 seeded runs a row, the
# novice pilot wins level 1 in at least 90 % of its runs, level 2 in 75 % and level 3 in 60 %,
# and the expert wins at least 95 % of its runs over levels 1 to 10. The table is tuned several
# points above these marks, so a small change in how a frame plays does not trip the test; a
# retune that makes the start of the game unlearnable does.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$bin" --balance 3 20 --pilot novice --jobs 6 --report "$tmp/novice.md" >/dev/null 2>"$tmp/log"
"$bin" --balance 10 20 --pilot expert --jobs 6 --report "$tmp/expert.md" >/dev/null 2>>"$tmp/log"

python3 - "$tmp" <<'PY'
import sys
def win_rates(path):
    rows = [l for l in open(path).read().splitlines() if l[:2] == "| " and l[2].isdigit()]
    return [float(r.split("|")[4].strip(" %")) for r in rows]
novice = win_rates(f"{sys.argv[1]}/novice.md")
expert = win_rates(f"{sys.argv[1]}/expert.md")
print(f"first_levels: novice {novice}, expert {expert}")
assert len(novice) == 3 and len(expert) == 10, (novice, expert)
for level, (rate, least) in enumerate(zip(novice, (90, 75, 60)), 1):
    assert rate >= least, f"the novice wins level {level} in {rate} % of runs, not {least} %"
mean = sum(expert) / len(expert)
assert mean >= 95, f"the expert wins {mean} % of levels 1 to 10"
PY
echo "first_levels: ok"
