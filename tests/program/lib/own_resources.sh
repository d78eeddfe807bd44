# Sourced by program tests that play the game's loop without leaning on its tuning: a resource
# folder of the test's own, with the game's sprites and fonts and a copy of its data files, the
# tuned ones replaced by the test's: either the difficulty table read from standard input, or
# every file of a data folder of the test's own (a Datas/ folder under tests/program/data/).
#   own_resources "$tmp/resources" <<'JSON'
#   {"DIFFICULT": [...]}
#   JSON
#   own_resources "$tmp/resources" "$(dirname "$0")/data/full_loop"
own_resources() {  # dir [own]
    local dir=$1 own=${2:-}
    local from=${DUSK_RESOURCES_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../resources" && pwd)}
    mkdir -p "$dir/Datas"
    for entry in "$from"/*; do
        [ "$(basename "$entry")" = Datas ] || ln -s "$entry" "$dir/"
    done
    cp "$from"/Datas/* "$dir/Datas/"
    if [ -n "$own" ]; then
        cp "$own"/Datas/* "$dir/Datas/"
    else
        cat >"$dir/Datas/Difficults.json"
    fi
}
