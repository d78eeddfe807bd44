#!/usr/bin/env bash
# Repaints the whole art set into resources/, the review sheet into docs/ and the web icons
# into app/web/, and cuts the game's font down to the letters it can show.
# Usage: tools/make_art.sh
set -euo pipefail
cd "$(dirname "$0")/.."
[ -d build/debug ] || cmake --preset debug
cmake --build build/debug --target dusk_artgen
# The palette search runs on one thread: the same pictures, without the other threads' spinning.
export OMP_NUM_THREADS=1
# Start from empty sprite folders so that renamed or dropped sprites do not linger.
rm -rf resources/Characters resources/Sprites
build/debug/tools/art/dusk_artgen resources
build/debug/tools/art/dusk_artgen --contact-sheet docs/art-contact-sheet.png
# The sprite list in docs/art.md is the painter's own, between the two marker lines.
build/debug/tools/art/dusk_artgen --list >build/debug/sprite-list.md
awk -v list=build/debug/sprite-list.md '
  /<!-- sprite-list -->/ { print; while ((getline line < list) > 0) print line; skip = 1; next }
  /<!-- \/sprite-list -->/ { skip = 0 }
  !skip { print }' docs/art.md >build/debug/art.md.new
mv build/debug/art.md.new docs/art.md
build/debug/tools/art/dusk_artgen --preview docs/art-preview.png
# The web build's home-screen icons.
build/debug/tools/art/dusk_artgen --app-icon app/web/icon-192.png 192
build/debug/tools/art/dusk_artgen --app-icon app/web/icon-512.png 512
# The font from Debian's fonts-dejavu-core, cut by Debian's fontTools (so Debian's own Python)
# to Latin letters, punctuation and a few signs, without hinting (the game's rasteriser does not
# read it), kerning kept: 20 KB of the download instead of 350.
/usr/bin/python3 -m fontTools.subset /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
    --unicodes="U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+2212,U+FFFD" \
    --no-hinting --layout-features=kern --legacy-kern \
    --output-file=resources/Fonts/DejaVuSans-Bold.ttf 2>/dev/null
