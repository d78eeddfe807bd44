#!/usr/bin/env bash
# The stress scene's frame cost in the browser against the native build, from the same driver
# (bench/frame_cost): the native one from the release preset (-O3), the WebAssembly one from
# the web build (tools/web_build.sh, the game's own flags) in headless Chromium. Runs the two in
# turns REPEAT times and prints each run's median and mean, then the ratios.
# Usage: bash tools/web_bench.sh [--repeat N] [--profile FILE.cpuprofile] [driver arguments]
#   driver arguments: --enemies N (1000) --warmup N (300) --frames N (600)
#   --profile records the browser's sampling profile of one run (the wasm keeps its function
#   names for it) and prints the functions with the most self time; nothing is compared.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${DUSK_WEB_BUILD_DIR:-$repo/build/web}
repeat=3
profile=""
driver=()
while (($#)); do
    case $1 in
        --repeat) repeat=$2; shift 2 ;;
        --profile) profile=$(realpath -m "$2"); shift 2 ;;
        *) driver+=("$1"); shift ;;
    esac
done
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || { echo "web_bench: chromium is not installed (tools/setup.sh web)" >&2; exit 1; }

source "$repo/tools/web_harness.sh"
web_make_workdir
work=$web_work

echo "web_bench: building (native release preset, web build in $build)"
(cd "$repo" && cmake --preset release >/dev/null &&
    cmake --build --preset release -j "$(nproc)" --target dusk_frame_cost >"$work/native-build.log") ||
    { tail -30 "$work/native-build.log" >&2; exit 1; }
bash "$repo/tools/web_build.sh" >"$work/web-build.log" 2>&1 ||
    { tail -30 "$work/web-build.log" >&2; exit 1; }
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
names=OFF
[ -n "$profile" ] && names=ON
cmake -S "$repo" -B "$build" -DDUSK_WEB_PROFILE_NAMES=$names >/dev/null
cmake --build "$build" --target dusk_frame_cost >"$work/web-bench-build.log" 2>&1 ||
    { tail -30 "$work/web-bench-build.log" >&2; exit 1; }
native="$repo/build/release/bench/frame_cost/dusk_frame_cost"
site="$build/bench/frame_cost"

# playwright-core from the end-to-end test's lockfile, kept next to the web build.
modules="$build/e2e"
web_install_playwright "$repo" "$modules" "$work/npm.log" || exit 1
cp "$repo/bench/frame_cost/web_run.mjs" "$modules/web_run.mjs"

started=0
web_start_server "$repo" "$site" "$work" || started=$?
[ "$started" -eq 0 ] || { echo "web_bench: no web server" >&2; exit 1; }
url=$web_server_url

web_run() {
    rm -rf "$work/profile-dir"
    CHROMIUM="$browser" PROFILE_OUT="$profile" timeout 290 node "$modules/web_run.mjs" \
        "$url" "$work/profile-dir" "${driver[@]}"
}

if [ -n "$profile" ]; then
    web_run
    echo "web_bench: profile in $profile (open it in the browser's DevTools, Performance tab)"
    exit 0
fi

: >"$work/results"
for i in $(seq 1 "$repeat"); do
    "$native" "${driver[@]}" 2>>"$work/native.log" | sed -n 's/^frame_cost /native /p' >>"$work/results"
    web_run | sed -n 's/^frame_cost /web /p' >>"$work/results"
done
python3 - "$work/results" <<'PY'
import json, statistics, sys
runs = {"native": [], "web": []}
for line in open(sys.argv[1]):
    side, text = line.split(" ", 1)
    runs[side].append(json.loads(text))
if not runs["native"] or not runs["web"]:
    sys.exit("web_bench: a side gave no result")
r = runs["native"][0]
print(f"stress scene, {r['enemies']} enemies, {r['frames']} timed frames after {r['warmup']} "
      f"warm-up frames")
for side, results in runs.items():
    for x in results:
        print(f"  {side:<6} median {x['median_ms']:7.3f} ms  mean {x['mean_ms']:7.3f} ms  "
              f"p90 {x['p90_ms']:7.3f} ms  draw build {x['draw_mean_ms']:6.3f} ms  (at the end "
              f"{x['live_enemies']} enemies, {x['live_bullets']} bullets, squad {x['squad']})")
def mid(side, key):
    return statistics.median(x[key] for x in runs[side])
# Each round runs the two sides back to back, so a round's ratio shares the machine's load.
pairs = [w["mean_ms"] / n["mean_ms"] for n, w in zip(runs["native"], runs["web"])]
print(f"native median {mid('native', 'median_ms'):.3f} ms, mean {mid('native', 'mean_ms'):.3f} ms")
print(f"web    median {mid('web', 'median_ms'):.3f} ms, mean {mid('web', 'mean_ms'):.3f} ms "
      "(the browser's clock counts in steps of 0.1 ms)")
print(f"ratio web / native: {mid('web', 'median_ms') / mid('native', 'median_ms'):.2f} by the "
      f"medians, {mid('web', 'mean_ms') / mid('native', 'mean_ms'):.2f} by the means; round by "
      f"round {min(pairs):.2f} to {max(pairs):.2f}")
PY
