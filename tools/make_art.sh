#!/usr/bin/env bash
# Repaints the whole art set into resources/, the review sheet into docs/ and the web icons
# into app/web/.
# Usage: tools/make_art.sh
set -euo pipefail
cd "$(dirname "$0")/.."
[ -d build/debug ] || cmake --preset debug
cmake --build build/debug --target dusk_artgen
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
