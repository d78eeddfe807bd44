# Sourced by program tests that play the game's loop without leaning on its tuning: a resource
# folder of the test's own, with the game's sprites and fonts and a copy of its data files whose
# difficulty table is replaced by the test's, read from standard input.
#   own_resources "$tmp/resources" <<'JSON'
#   {"DIFFICULT": [...]}
#   JSON
own_resources() {  # dir
    local dir=$1
    local from=${DUSK_RESOURCES_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../resources" && pwd)}
    mkdir -p "$dir/Datas"
    for entry in "$from"/*; do
        [ "$(basename "$entry")" = Datas ] || ln -s "$entry" "$dir/"
    done
    cp "$from"/Datas/* "$dir/Datas/"
    cat >"$dir/Datas/Difficults.json"
}
