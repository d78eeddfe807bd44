#!/usr/bin/env bash
# The gallery tool at one phone shape: every screen's picture appears, is a PNG of that size,
# and the contact sheet shows each with its screen and size under it.
set -euo pipefail
bin=$1
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Mesa's software driver leaves allocations behind at unload that no frame names.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"

bash "$repo/tools/screens.sh" "$tmp/out" --sizes 360x640 --bin "$bin" >"$tmp/log" 2>&1 ||
    { cat "$tmp/log"; echo "screens_gallery: FAILED: the gallery"; exit 1; }
python3 - "$tmp/out" <<'PY'
import os, re, struct, sys
out = sys.argv[1]
screens = ["menu", "settings", "shop", "play", "pause", "victory", "reward", "gameover"]
sheet = open(os.path.join(out, "index.html")).read()
for screen in screens:
    name = f"{screen}-360x640.png"
    png = open(os.path.join(out, name), "rb").read()
    assert png[:8] == b"\x89PNG\r\n\x1a\n", name + " is not a PNG"
    assert struct.unpack(">II", png[16:24]) == (360, 640), (name, struct.unpack(">II", png[16:24]))
    assert f'src="{name}"' in sheet, name + " is not on the contact sheet"
    assert f"<figcaption>{screen} 360x640</figcaption>" in sheet, name + " has no caption"
pictures = sorted(f for f in os.listdir(out) if f.endswith(".png"))
assert pictures == sorted(f"{s}-360x640.png" for s in screens), pictures
PY
echo "screens_gallery: ok"
