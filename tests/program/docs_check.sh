#!/usr/bin/env bash
# The docs check (tools/docs_check.py) on a small tree: names of files that are there pass in
# every form the pages use, and each stale name below is printed as its page and line, and
# fails the check; the project's own pages name no missing file. Argument: the duskpatrol
# binary (unused).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "docs_check: FAILED: $*" >&2; exit 1; }

tree="$tmp/tree"
mkdir -p "$tree"/{engine/core,engine/ui,game/ui,docs,tools/art,resources/Datas}
touch "$tree"/engine/core/world.{h,cpp} "$tree"/game/ui/sound_manager.{h,cpp} \
    "$tree"/tools/art/rig.h "$tree"/resources/Datas/Enemies.json "$tree"/docs/engine.md
cat >"$tree/README.md" <<'EOF'
# A tree

The world is `engine/core/world.h/.cpp`, the folders `engine/{core,ui}/`, the sound
`game/ui/sound_manager.*`, the enemies' numbers `Datas/Enemies.json`, the rig `rig.h`, the guide
[engine](docs/engine.md#frame), the build `build/release/app/duskpatrol`, a site
[site](https://example.org/x/y.md), a command `cmake --preset release`, a fraction `1/60`.

```
Code blocks are not read: `engine/core/gone.h`
```
EOF
cat >"$tree/docs/guide.md" <<'EOF'
# Guide

Relative to the page: [the engine](engine.md), [home](../README.md).
EOF
out=$(python3 "$repo/tools/docs_check.py" "$tree" 2>&1) || fail "a tree whose pages name what is there: $out"

# Stale names, one a line of a page of their own, and the line the check must print.
cases=(
    '`engine/core/gone.h`|names engine/core/gone.h, which does not exist'
    '`engine/{core,render}/`|names engine/render/, which does not exist'
    '`engine/core/world.h/.mm`|names engine/core/world.mm, which does not exist'
    '`game/ui/sound_effect.*`|names game/ui/sound_effect.*, which does not exist'
    '`ui/sound_manager.h`|names ui/sound_manager.h, which does not exist'
    '`creatures.cpp`|names creatures.cpp, which no file is called'
    '[the old guide](architecture.md)|links to architecture.md, which does not exist'
    '![a picture](shots/menu.png)|links to shots/menu.png, which does not exist'
)
want=()
for c in "${cases[@]}"; do
    IFS='|' read -r text why <<<"$c"
    echo "A stale name: $text." >>"$tree/docs/stale.md"
    want+=("docs/stale.md:$(wc -l <"$tree/docs/stale.md"): $why")
done
rc=0
python3 "$repo/tools/docs_check.py" "$tree" >"$tmp/out.txt" 2>"$tmp/err.txt" || rc=$?
[ "$rc" -eq 1 ] || fail "exit $rc with stale names, not 1: $(cat "$tmp/out.txt" "$tmp/err.txt")"
printf '%s\n' "${want[@]}" >"$tmp/want.txt"
diff -u "$tmp/want.txt" "$tmp/out.txt" || fail "the stale names printed are not the ones written"

python3 "$repo/tools/docs_check.py" "$repo" >/dev/null || fail "the project's pages name missing files"
echo "docs_check: ${#want[@]} stale names found, pages that name what is there pass"
