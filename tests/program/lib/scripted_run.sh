# Sourced by the scripted program tests: one headless run of the game on a phone-sized window,
# fed the given script lines, with its report in $tmp/NAME.json, its store in $tmp/NAME and its
# log in $tmp/NAME.log. Needs bin, tmp and test_name set by the test.
run_in_window() {  # window name seconds script-lines...
    local window=$1 name=$2 seconds=$3
    shift 3
    printf '%s\n' "$@" >"$tmp/$name.script"
    "$bin" --headless --window "$window" --seconds "$seconds" --data-dir "$tmp/$name" \
        --script "$tmp/$name.script" --report "$tmp/$name.json" 2>"$tmp/$name.log" ||
        { cat "$tmp/$name.log"; echo "$test_name: FAILED: run $name"; exit 1; }
}
