#!/usr/bin/env bash
# Serves the web version for a browser on this machine or a phone on the same network.
# Binds to 127.0.0.1 unless --host says otherwise (--host 0.0.0.0 for every interface, then
# open http://THIS-MACHINE'S-ADDRESS:PORT/ on the phone).
# Usage: tools/web_serve.sh [--host ADDR] [--port N] [--dir FOLDER]   (default port 8080,
#        folder build/web/site, built first if it is missing)
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
host=127.0.0.1
port=8080
dir=$repo/build/web/site
while [ $# -gt 0 ]; do
    case "$1" in
        --host) host=$2; shift 2 ;;
        --port) port=$2; shift 2 ;;
        --dir) dir=$2; shift 2 ;;
        -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
        *) echo "web_serve: unknown option $1" >&2; exit 2 ;;
    esac
done
[ -f "$dir/index.html" ] || bash "$repo/tools/web_build.sh" "$dir"
exec python3 "$repo/tools/web_server.py" "$dir" --host "$host" --port "$port"
