#!/usr/bin/env bash
# Installs every Debian package the game, its tools and its tests need, skipping what is present.
# Usage: tools/setup.sh [build|test|web]
set -euo pipefail
kind=${1:-test}

base=(build-essential cmake ninja-build pkg-config git
      nlohmann-json3-dev libsqlite3-dev sqlite3 libstb-dev libglm-dev
      libsdl2-dev libgles-dev libegl-dev libcairo2-dev zlib1g-dev fonts-dejavu-core
      libimagequant-dev libdeflate-dev python3-fonttools)
tests=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
       xvfb xauth xdotool strace x11-utils libgl1-mesa-dri libegl-mesa0 python3 sox)
web=(emscripten chromium python3)
# graphviz's dot draws the picture of the folders (tools/house_graph.sh).
tests+=(graphviz)
# The benchmarks' peer for the trigger step, a general-purpose 2D physics library.
tests+=(libbox2d-dev)

want=("${base[@]}")
case "$kind" in
  build) ;;
  test) want+=("${tests[@]}" "${web[@]}") ;;
  web) want+=("${web[@]}") ;;
  *) echo "setup.sh: unknown kind '$kind' (build, test or web)" >&2; exit 2 ;;
esac

# Node.js and npm may come from outside Debian's packages; only ask for them when absent.
if [ "$kind" != build ]; then
  command -v node >/dev/null 2>&1 || want+=(nodejs)
  command -v npm >/dev/null 2>&1 || want+=(npm)
fi

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
