#!/usr/bin/env bash
# Draws the house: the folders and the includes between them, as the layer check scans them
# (tools/layers.py graph), through graphviz's dot into docs/house.svg. Run it after a change
# that adds a folder or an include between two folders, and commit the picture with it.
# Usage: bash tools/house_graph.sh [OUT]   (default docs/house.svg; .png writes a PNG)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/house.svg}
if ! command -v dot >/dev/null 2>&1; then
    echo "house_graph: no dot; install graphviz (bash tools/setup.sh)" >&2
    exit 1
fi
format=${out##*.}
python3 tools/layers.py graph . | dot -T"$format" -o "$out"
echo "house_graph: wrote $out"
