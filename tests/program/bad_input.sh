#!/usr/bin/env bash
# Bad input is refused before anything runs: every bad option value is one line naming it,
# ending in "see --help", and exit 2. A script step that cannot be done stops the run with
# exit 4, its report written.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/folder"
touch "$tmp/file"

n=0
# refused WANT ARGS...: exit 2, one line on standard error holding WANT and "see --help".
refused() {
    local want=$1; shift
    n=$((n + 1))
    local rc=0
    "$bin" "$@" >"$tmp/out$n" 2>"$tmp/err$n" || rc=$?
    if [ "$rc" -ne 2 ] || [ "$(wc -l <"$tmp/err$n")" -ne 1 ] || [ -s "$tmp/out$n" ] ||
        ! grep -qF -- "$want" "$tmp/err$n" || ! grep -q 'see --help$' "$tmp/err$n"; then
        echo "bad_input: FAILED: $* (exit $rc), wanted one line with: $want"
        cat "$tmp/out$n" "$tmp/err$n"
        exit 1
    fi
}

refused "bad value 'nan' for --ads-fill: not a number" --headless --ads-fill nan
refused "bad value '1.5' for --ads-fill: out of range: from 0 to 1" --headless --ads-fill 1.5
refused "bad value 'inf' for --ads-latency: not a number" --headless --ads-latency inf
refused "bad value '-1' for --seconds: out of range: from 0 to 1000000" --headless --seconds -1
refused "bad value '1e9' for --seconds: out of range" --headless --seconds 1e9
refused "bad value 'nan' for --seconds: not a number" --headless --seconds nan
refused "bad value '-3' for --seed: not a number" --headless --seed -3
refused "bad value '0' for --jobs: out of range: from 1 to 64" --jobs 0
refused "bad value '65' for --jobs: out of range: from 1 to 64" --jobs 65
refused "bad value '3 0' for --balance: out of range: from 1 to 1000" --balance 3 0
refused "bad value '0' for --victories" --headless --victories 0
refused "bad value '0' for --monkey" --headless --monkey 0
refused "bad value '0' for --sample-every" --headless --sample-every 0
refused "bad value '300' for --window: not WIDTHxHEIGHT" --window 300
refused "bad value '8x640' for --window: out of range: from 16 to 16384" --window 8x640
refused "bad value 'menu' for --stage: not victory or rewarded" --stage menu
refused "bad value '$tmp/folder' for --script: a folder, not a file" --headless --script "$tmp/folder"
refused "bad value '$tmp/none.script' for --script: no such file" --headless --script "$tmp/none.script"
refused "bad value '$tmp/folder' for --report: a folder, not a file" --headless --report "$tmp/folder"
refused "bad value '$tmp/file/r.json' for --report: $tmp/file is not a folder" --headless --report "$tmp/file/r.json"
refused "bad value '$tmp/file/a/r.json' for --report: $tmp/file is not a folder" --headless --report "$tmp/file/a/r.json"
refused "bad value '/proc/shot.png' for --screenshot: cannot be written" --screenshot /proc/shot.png
refused "bad value '$tmp/file' for --resources: a file, not a folder" --headless --resources "$tmp/file"
refused "bad value '$tmp/file' for --data-dir: a file, not a folder" --headless --data-dir "$tmp/file"
refused "--screenshot needs a window, not --headless" --headless --screenshot "$tmp/shot.png"
refused "unknown option '--secnds' (nearest: --seconds)" --headless --secnds 3
refused "option --seconds needs a value" --headless --seconds
# Nothing was left behind by the checks of the files a run would write.
[ ! -e "$tmp/shot.png" ] || { echo "bad_input: FAILED: a checked path was left as a file"; exit 1; }

# A tap on a widget that is not on the screen: the run stops there, says so, and exits 4.
printf '0.5 tap BtnNoSuchThing\n3 tap BtnShop\n' >"$tmp/tap.script"
rc=0
"$bin" --headless --seconds 5 --script "$tmp/tap.script" --data-dir "$tmp/data" \
    --report "$tmp/tap.json" 2>"$tmp/tap.log" || rc=$?
[ "$rc" -eq 4 ] || { cat "$tmp/tap.log"; echo "bad_input: FAILED: a failed tap exited $rc"; exit 1; }
python3 - "$tmp/tap.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["errors"] == ["script: the tap at 0.500000 s cannot be done: no widget named BtnNoSuchThing on screen"], r["errors"]
assert r["seconds"] < 1, r["seconds"]  # stopped at the step, not played on without its input
PY

# --help tells a player how to play and where the progress is kept.
"$bin" --help >"$tmp/help"
for want in "drag one finger" "Escape pauses" "progress (level, coins, skins, sound) is kept in" \
    "examples:" "exit codes:"; do
    grep -qF -- "$want" "$tmp/help" || { cat "$tmp/help"; echo "bad_input: FAILED: --help lacks: $want"; exit 1; }
done
echo "bad_input: ok"
