#!/usr/bin/env bash
# Checks the game's data files as the game reads them at its start: every faulty value, unknown
# key, name with a stray blank or line break, repeated name and missing sprite folder is one
# line, and any such line fails the check. docs/data.md lists what is checked.
# Usage: tools/check_data.sh [RESOURCES [BINARY]]   (default: resources/, the release build)
set -euo pipefail
cd "$(dirname "$0")/.."
resources=${1:-resources}
bin=${2:-build/release/app/duskpatrol}
if [ ! -x "$bin" ]; then
    echo "check_data: no $bin; build it first (cmake --preset release && cmake --build --preset release)" >&2
    exit 1
fi
"$bin" --check-data --resources "$resources"
