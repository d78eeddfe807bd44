#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, and runs every test:
# the unit and program tests, the formatter check, the check of the shipped data files
# (tools/check_data.sh), and the unit tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzz target for a short while
# (DUSK_FUZZ_SECONDS each, 15 by default; tools/fuzz.sh runs them longer).
# Before the build: which folder may include which (tools/layers.py), and that the pages name
# no file that is not there (tools/docs_check.py).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh test

jobs=$(nproc)
echo "== format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== layers"
# Which folder may include which: each folder's DEPS file (tools/layers.py).
python3 tools/layers.py
python3 tools/layers.py picture docs/house.svg

echo "== docs"
python3 tools/docs_check.py

echo "== release build and tests"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

echo "== data files"
bash tools/check_data.sh

echo "== sanitizer build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# The browser tests and the art check run no code of ours that the sanitizers could watch (the
# web build is Emscripten's; the painter's output is compared byte for byte), so they run once,
# in the release pass.
ctest --preset asan -j "$jobs" -E '^program\.(web_e2e|web_offline|web_smoke|art_reproducible)$'

echo "== fuzz targets, briefly"
bash tools/fuzz.sh "${DUSK_FUZZ_SECONDS:-15}"
