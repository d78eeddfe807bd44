#!/usr/bin/env bash
# How often the main thread waits for the disk to sync: fsync and fdatasync calls of 60 virtual
# seconds of autopilot play, traced by strace across every thread and split by the thread that
# made them (the main thread's id is the process id, the one that called execve). Two runs: on
# a store kept from an earlier start, as a player starts the game every day, and on none, as
# at the first start (the store is made then). The coin changes the game handed to the store
# are counted from its trace, for the syncs per coin.
# Usage: bench/main_thread_syncs.sh [BINARY] [SECONDS]   (default: the release build, 60)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$root/build/release/app/duskpatrol}"
seconds="${2:-60}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# run NAME: plays, then prints "NAME_main N", "NAME_other N" and "NAME_coin_changes N".
run() {
    strace -f -qq -e trace=execve,fsync,fdatasync -o "$dir/$1.strace" \
        env DUSK_TRACE_PREFS=1 "$bin" --headless --autopilot --seed 1 --seconds "$seconds" \
        --data-dir "$dir/$1" >/dev/null 2>"$dir/$1.log"
    python3 - "$1" "$dir/$1.strace" "$dir/$1.log" <<'PY'
import sys
name, trace, log = sys.argv[1:]
lines = open(trace).read().splitlines()
main = next(l.split()[0] for l in lines if "execve(" in l and "= 0" in l)
syncs = [l.split()[0] for l in lines if "fsync(" in l or "fdatasync(" in l]
coins = sum(1 for l in open(log, errors="replace") if l.startswith("pref set ") and " SAVE_COINS " in l)
print(f"{name}_main {sum(1 for t in syncs if t == main)}")
print(f"{name}_other {sum(1 for t in syncs if t != main)}")
print(f"{name}_coin_changes {coins}")
PY
}

# The kept store: made by a short start first.
"$bin" --headless --seconds 0.1 --data-dir "$dir/syncs_kept" >/dev/null 2>&1
run syncs_kept
run syncs_first
