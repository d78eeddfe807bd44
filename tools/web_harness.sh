# Shared by the browser tests and the browser benchmark (sourced, not run): a scratch folder, the
# Node modules they drive Chromium with, and a local server for a built site.

# Makes a scratch folder, web_work, and removes it at exit, after stopping the server that
# web_start_server started, if any.
web_make_workdir() {
    web_work=$(mktemp -d)
    web_server_pid=""
    trap web_cleanup EXIT
}

web_cleanup() {
    if [ -n "${web_server_pid:-}" ]; then kill "$web_server_pid" 2>/dev/null || true; fi
    rm -rf "${web_work:-}"
}

# Installs playwright-core from tests/web's lockfile into MODULES, again only when the lockfile
# changes. npm's log goes to LOG and to standard error if the install fails.
web_install_playwright() {
    local repo=$1 modules=$2 log=$3
    mkdir -p "$modules"
    if cmp -s "$repo/tests/web/package-lock.json" "$modules/package-lock.json" &&
            [ -d "$modules/node_modules/playwright-core" ]; then
        return 0
    fi
    cp "$repo/tests/web/package.json" "$repo/tests/web/package-lock.json" "$modules/"
    (cd "$modules" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund \
        >"$log" 2>&1) || { cat "$log" >&2; return 1; }
}

# Serves SITE on 127.0.0.1 on a free port; sets web_server_pid and web_server_url. The server's
# output goes to WORK/http.log and WORK/http.err.
web_start_server() {
    local repo=$1 site=$2 work=$3
    python3 "$repo/tools/web_server.py" "$site" --host 127.0.0.1 --port 0 \
        >"$work/http.log" 2>"$work/http.err" &
    web_server_pid=$!
    web_server_url=""
    for _ in $(seq 1 50); do
        web_server_url=$(grep -o 'http://[0-9.:]*/' "$work/http.log" | head -1 || true)
        [ -n "$web_server_url" ] && return 0
        sleep 0.1
    done
    cat "$work/http.err" >&2
    return 1
}
