#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang with address and undefined-behaviour
# sanitizers) and runs each for a bounded time from its seed corpus in tests/fuzz/corpus.
# Fails on the first crash, leak, sanitizer report or broken check; the input that failed is
# left in build/fuzz/findings/<target>/ to replay with: build/fuzz/tests/fuzz/fuzz_<target> FILE
# Usage: tools/fuzz.sh [SECONDS per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null

work=build/fuzz/corpus
findings=build/fuzz/findings
rm -rf "$work"
mkdir -p "$work" "$findings"

# The store's seed is made here rather than kept as a binary file: a small store as the game
# writes it, with a level, coins and bought skins.
mkdir -p "$work/prefs_store"
python3 - "$work/prefs_store/seed.sqlite3" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
           " kind TEXT NOT NULL CHECK (kind IN ('int', 'text')), int_value INTEGER, text_value TEXT)")
db.executemany("INSERT INTO prefs VALUES (?, ?, ?, ?)",
               [("savelevel", "int", 4, None), ("SAVE_COINS", "int", 1250, None),
                ("SAVE_SKINS", "text", None, "Default,Ranger"), ("odd", "text", None, "")])
db.commit()
db.close()
PY

# One target per background job: the targets are independent and a run is bounded by time.
run_target() {
    local exe=$1 target=${1##*/fuzz_}
    mkdir -p "$work/$target" "$findings/$target"
    if [ -d "tests/fuzz/corpus/$target" ]; then cp tests/fuzz/corpus/"$target"/* "$work/$target/"; fi
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
        -print_final_stats=1 -artifact_prefix="$findings/$target/" "$work/$target" \
        >"$findings/$target.log" 2>&1
}

pids=()
targets=()
for exe in build/fuzz/tests/fuzz/fuzz_*; do
    run_target "$exe" &
    pids+=($!)
    targets+=("${exe##*/fuzz_}")
done
echo "== fuzzing ${targets[*]} for ${seconds}s each"
status=0
for i in "${!pids[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        runs=$(grep -E '^stat::number_of_executed_units' "$findings/$target.log" | awk '{print $2}')
        echo "fuzz $target: ok, ${runs:-?} inputs"
    else
        echo "fuzz $target FAILED; see $findings/$target.log" >&2
        tail -40 "$findings/$target.log" >&2
        status=1
    fi
done
exit $status
