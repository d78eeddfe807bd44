#!/usr/bin/env bash
# The committed art is exactly what the generator paints: repaint it into a temporary folder and
# compare byte for byte (the data files other than the character list are not the painter's).
# $1 is the duskpatrol binary; the painter is built next to it in the same build tree.
set -euo pipefail
artgen="$(dirname "$1")/../tools/art/dusk_artgen"
resources="${DUSK_RESOURCES_DIR:-$(cd "$(dirname "$0")/../.." && pwd)/resources}"
[ -x "$artgen" ] || { echo "art_reproducible: no painter at $artgen" >&2; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# Fontconfig, which cairo's text calls, keeps its caches until exit; under the leak checker that
# reads as a leak in a library we do not own.
# The palette search runs on one thread, as make_art.sh runs it (the result is the same).
OMP_NUM_THREADS=1 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$artgen" "$out" >/dev/null
diff -rq "$out/Characters" "$resources/Characters"
diff -rq "$out/Sprites" "$resources/Sprites"
cmp "$out/Datas/CharacterDatas.txt" "$resources/Datas/CharacterDatas.txt"
echo "art_reproducible: resources match the painter"
