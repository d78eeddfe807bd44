#!/usr/bin/env bash
# The layer check (tools/layers.py) on a small tree ruled by the house's own DEPS files: a tree
# that keeps to them passes; each broken include below is named by its file, line and the
# folder that may not include it, circles among the engine's folders are named include by
# include, a folder without rules is named too, and the check then fails. Argument: the
# duskpatrol binary (unused).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "layer_check: FAILED: $*" >&2; exit 1; }

tree="$tmp/tree"
for deps in $(cd "$repo" && find . \( -name 'build*' -o -name node_modules -o -name .git \) -prune \
                 -o -name DEPS -type f -print); do
    mkdir -p "$tree/$(dirname "$deps")"
    cp "$repo/$deps" "$tree/$deps"
done

# file PATH INCLUDE...: a source file that includes each path given, one a line.
file() {
    local path=$1
    shift
    mkdir -p "$tree/$(dirname "$path")"
    : >"$tree/$path"
    for inc in "$@"; do echo "#include \"$inc\"" >>"$tree/$path"; done
}

# Headers everything below includes.
for h in engine/core/world.h engine/render/renderer.h engine/ui/widgets.h \
         engine/platform/desktop/desktop_window.h engine/platform/headless/script.h \
         game/core/gameplay.h game/ui/sound_bank.h game/ui/sound_manager.h scene/stage.h \
         app/startup.h tests/game/fixture.h bench/stress_scene.h; do
    file "$h"
done

# Includes that keep to the rules, from every layer; a quoted library header is no file of the
# tree and is not checked, and a bare name means the file beside the includer.
file app/main.cpp app/startup.h scene/stage.h game/core/gameplay.h engine/core/world.h \
    engine/platform/desktop/desktop_window.h
file scene/build.cpp scene/stage.h game/core/gameplay.h engine/ui/widgets.h
file game/squad/squad.cpp game/core/gameplay.h game/ui/sound_manager.h engine/core/world.h \
    SDL.h squad.h
file game/squad/squad.h
file engine/ui/widgets.cpp engine/render/renderer.h engine/core/world.h
file engine/platform/web/page.cpp engine/platform/desktop/desktop_window.h engine/render/renderer.h
file tools/art/paint.cpp engine/render/renderer.h
file tools/sound/write.cpp game/ui/sound_bank.h engine/core/world.h
file bench/bench.cpp app/startup.h engine/platform/headless/script.h
file tests/game/test_squad.cpp tests/game/fixture.h bench/stress_scene.h app/startup.h

out=$(python3 "$repo/tools/layers.py" "$tree" 2>&1) || fail "a tree that keeps to the rules: $out"

# The picture of the tree shows it as it is until an include joins two folders anew.
python3 "$repo/tools/layers.py" graph "$tree" | dot -Tsvg -o "$tree/house.svg"
python3 "$repo/tools/layers.py" picture house.svg "$tree" >/dev/null ||
    fail "a picture just drawn is out of date"
cp -r "$tree" "$tmp/drawn"
echo '#include "engine/ui/widgets.h"' >>"$tmp/drawn/engine/core/world.h"
rc=0
python3 "$repo/tools/layers.py" picture house.svg "$tmp/drawn" >"$tmp/picture.txt" 2>&1 || rc=$?
[ "$rc" -eq 1 ] && grep -qxF "$tmp/drawn/house.svg: does not show engine/core->engine/ui" "$tmp/picture.txt" ||
    fail "a picture without the core's new include passes (exit $rc): $(cat "$tmp/picture.txt")"

# Each broken include, and the one line the check must print for it.
cases=(
    "game/core/flow.cpp|scene/stage.h|which game/ may not include"
    "game/core/flow.cpp|app/startup.h|which game/ may not include"
    "game/world/coin.cpp|engine/platform/desktop/desktop_window.h|which game/ may not include"
    "scene/stage.cpp|app/startup.h|which scene/ may not include"
    "engine/core/world.cpp|game/core/gameplay.h|which engine/ may not include"
    "engine/store/store.cpp|engine/platform/headless/script.h|which engine/ may not include"
    "engine/render/renderer.cpp|tests/game/fixture.h|which engine/ may not include"
    "app/main2.cpp|tests/game/fixture.h|which app/ may not include"
    "bench/bench2.cpp|tests/game/fixture.h|which bench/ may not include"
    "tools/art/icon.cpp|game/core/gameplay.h|which tools/ may not include"
    "tools/sound/write2.cpp|game/ui/sound_manager.h|which tools/sound/ may not include"
)
declare -A lines
want=()
for c in "${cases[@]}"; do
    IFS='|' read -r path inc why <<<"$c"
    mkdir -p "$(dirname "$tree/$path")"
    echo "#include \"$inc\"" >>"$tree/$path"
    n=$(wc -l <"$tree/$path")
    want+=("$path:$n: includes $inc, $why")
done
# A circle: the renderer and the widgets include each other.
echo '#include "engine/ui/widgets.h"' >>"$tree/engine/render/renderer.h"
want+=("engine/render/renderer.h:1: includes engine/ui/widgets.h, in the circle engine/render -> engine/ui -> engine/render")
want+=("engine/ui/widgets.cpp:1: includes engine/render/renderer.h, in the circle engine/render -> engine/ui -> engine/render")
# A new top-level folder of code that says nothing of what it may include.
file extras/thing.cpp engine/core/world.h
want+=("extras/thing.cpp:1: no DEPS file says what its folder may include")

rc=0
python3 "$repo/tools/layers.py" "$tree" >"$tmp/out.txt" 2>"$tmp/err.txt" || rc=$?
[ "$rc" -eq 1 ] || fail "exit $rc on a broken tree, not 1: $(cat "$tmp/out.txt" "$tmp/err.txt")"
printf '%s\n' "${want[@]}" | sort >"$tmp/want.txt"
sort "$tmp/out.txt" >"$tmp/got.txt"
diff -u "$tmp/want.txt" "$tmp/got.txt" || fail "the faults printed are not the ones made"
grep -q "^layers: ${#want[@]} fault(s)" "$tmp/err.txt" || fail "no count of ${#want[@]} faults: $(cat "$tmp/err.txt")"

# The house itself keeps to its rules.
python3 "$repo/tools/layers.py" "$repo" >/dev/null || fail "the repository breaks its own rules"
echo "layer_check: ${#want[@]} faults named, clean trees pass"
