#!/usr/bin/env bash
# A headless run never makes a GL context: the render system only builds its frames on the
# CPU. Mesa opens its driver (dri, swrast, gallium) only when a context is made, so watching the
# files the program opens shows whether one was.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
command -v strace >/dev/null || { echo "headless_no_gl: FAILED: strace missing (tools/setup.sh)"; exit 1; }
# The leak checker cannot run under ptrace; leaks are checked by every other test.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
strace -f -e trace=openat,open -o "$tmp/trace" "$bin" --headless --seconds 2 --data-dir "$tmp/data"
if grep -v ENOENT "$tmp/trace" | grep -E '_dri\.so|swrast|gallium|libEGL_mesa|/dev/dri'; then
    echo "headless_no_gl: FAILED: the headless run loaded a GL driver"
    exit 1
fi
echo "headless_no_gl: ok"
