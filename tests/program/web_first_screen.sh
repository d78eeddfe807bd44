#!/usr/bin/env bash
# The web build's first download (tools/web_split_resources.py with app/web/first-screen.txt)
# is enough for the main menu: the game starts on it alone, the stand-ins giving every other
# picture's size, and shows the menu for a while with no error line. Without one of the folders
# the menu draws, the menu's pictures come from stand-ins and the run says so. Each stand-in
# has its picture's size, and the second download holds exactly the pictures stood in for.
set -euo pipefail
bin=$1
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
resources=${DUSK_RESOURCES_DIR:-$repo/resources}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# name | folder list | what the menu's run must show
cases=(
    "full|$repo/app/web/first-screen.txt|clean"
    "no-interface|-|decode-errors"
)
grep -v '^Sprites/UI$' "$repo/app/web/first-screen.txt" >"$tmp/no-interface.txt"
for entry in "${cases[@]}"; do
    IFS='|' read -r name list want <<<"$entry"
    [ "$list" = "-" ] && list="$tmp/$name.txt"
    python3 "$repo/tools/web_split_resources.py" "$list" "$resources" "$tmp/$name/first" \
        "$tmp/$name/rest" >/dev/null
    "$bin" --headless --seconds 8 --seed 3 --resources "$tmp/$name/first" \
        --data-dir "$tmp/$name/data" --report "$tmp/$name/report.json" 2>"$tmp/$name/log" ||
        { tail -20 "$tmp/$name/log"; exit 1; }
    python3 - "$tmp/$name/report.json" "$want" "$name" <<'PY'
import json, sys
r, want, name = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3]
assert r["state"] == "WELCOME", (name, r["state"])
decode = [e for e in r["errors"] if "could not be decoded" in e]
if want == "clean":
    assert r["errors"] == [] and r["missingSprites"] == [], (name, r["errors"], r["missingSprites"])
else:
    assert decode, (name, "the menu drew stand-ins and said nothing", r["errors"])
PY
done

python3 - "$resources" "$tmp/full/first" "$tmp/full/rest" <<'PY'
import os, struct, sys
resources, first, rest = sys.argv[1:]
def size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])
stood_in = []
for folder, _, files in os.walk(resources):
    for name in files:
        relative = os.path.relpath(os.path.join(folder, name), resources)
        original, sent = os.path.join(resources, relative), os.path.join(first, relative)
        assert os.path.exists(sent), ("missing from the first download", relative)
        if open(original, "rb").read() == open(sent, "rb").read():
            continue
        assert name.lower().endswith(".png"), ("only pictures are stood in for", relative)
        assert os.path.getsize(sent) == 33 and size(sent) == size(original), relative
        assert open(os.path.join(rest, relative), "rb").read() == open(original, "rb").read(), relative
        stood_in.append(relative)
sent_later = sorted(os.path.relpath(os.path.join(d, n), rest) for d, _, ns in os.walk(rest) for n in ns)
assert sorted(stood_in) == sent_later, "the second download holds exactly the stood-in pictures"
assert stood_in, "nothing was left for the second download"
PY
echo "web_first_screen: ok"
