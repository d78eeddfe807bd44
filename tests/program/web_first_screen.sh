#!/usr/bin/env bash
# The web build's first download (tools/web_split_resources.py with app/web/first-screen.txt)
# is enough for the main menu: the game starts on it alone, its list of picture sizes giving
# every other picture, and shows the menu for a while with no error line. Without one of the
# folders the menu draws, the menu's pictures have not come and the run says so. The list gives
# every picture its own size and every picture folder its own settings, the first download holds
# every other file and the first screen's pictures whole and no other picture, and the second
# download holds exactly the others.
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
import json, os, struct, sys
resources, first, rest = sys.argv[1:]
def size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])
def files(root):
    return sorted(os.path.relpath(os.path.join(d, n), root).replace(os.sep, "/")
                  for d, _, ns in os.walk(root) for n in ns)
listed, settings = {}, {}
for line in open(os.path.join(first, "_picture_sizes.txt"), encoding="utf-8"):
    path, text = line.rstrip("\n").split(" ", 1)
    if path.endswith("_sprite.json"):
        settings[path] = json.loads(text)
    else:
        w, h = text.split(" ")
        listed[path] = (int(w), int(h))
sent_first, sent_later = set(files(first)) - {"_picture_sizes.txt"}, files(rest)
pictures = []
for relative in files(resources):
    original = open(os.path.join(resources, relative), "rb").read()
    if relative in settings:
        assert settings[relative] == json.loads(original) and relative not in sent_first, relative
        continue
    if not relative.lower().endswith(".png"):
        assert relative in sent_first, ("missing from the first download", relative)
        continue
    pictures.append(relative)
    assert listed.get(relative) == size(os.path.join(resources, relative)), relative
    assert (relative in sent_first) != (relative in sent_later), ("sent once", relative)
    where = first if relative in sent_first else rest
    assert open(os.path.join(where, relative), "rb").read() == original, relative
assert sorted(listed) == pictures, "the list names every picture and nothing else"
assert settings, "the folders' settings travel in the list"
assert sent_later and all(p in listed for p in sent_later), "the second download holds pictures"
PY
echo "web_first_screen: ok"
