#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window. Extra arguments go to
# the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh build
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target duskpatrol
exec build/release/app/duskpatrol "$@"
