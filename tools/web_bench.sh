#!/usr/bin/env bash
# The stress scene's frame cost in the browser against the native build, from the same driver
# (bench/frame_cost): the native one from the release preset (-O3), the WebAssembly one from
# the web build (tools/web_build.sh, the game's own flags) in headless Chromium. Runs the two in
# turns REPEAT times and prints each run's median and mean, then the ratios.
# Then the frames as a phone's browser shows them (bench/frame_cost/web_frames.mjs), with the
# CPU slowed 4 times and not: the stress scene drawn through WebGL and a late level played by
# the autopilot, beside a bare WebGL page that clears and draws one full-screen quad at the same
# size; the game's first frame after the page opens (from the server and from the service
# worker's copy), when the second download's pictures are in, its download as served (all of it,
# and what the first frame waits for) and its WebAssembly heap after 60 s of play.
# Usage: bash tools/web_bench.sh [--repeat N] [--no-phone] [--profile FILE.cpuprofile]
#                                [driver arguments]
#   driver arguments: --enemies N (1000) --warmup N (300) --frames N (600)
#   --profile records the browser's sampling profile of one run (the wasm keeps its function
#   names for it) and prints the functions with the most self time; nothing is compared.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${DUSK_WEB_BUILD_DIR:-$repo/build/web}
repeat=3
phone=1
profile=""
driver=()
while (($#)); do
    case $1 in
        --repeat) repeat=$2; shift 2 ;;
        --no-phone) phone=0; shift ;;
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
cp "$repo/bench/frame_cost/web_run.mjs" "$repo/bench/frame_cost/web_frames.mjs" "$modules/"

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
((phone)) || exit 0

# The game's own site, served beside the benchmark's.
python3 "$repo/tools/web_server.py" "$build/site" --host 127.0.0.1 --port 0 \
    >"$work/site-http.log" 2>"$work/site-http.err" &
site_pid=$!
trap 'kill "$site_pid" 2>/dev/null || true; web_cleanup' EXIT
site_url=""
for _ in $(seq 1 50); do
    site_url=$(grep -o 'http://[0-9.:]*/' "$work/site-http.log" | head -1 || true)
    [ -n "$site_url" ] && break
    sleep 0.1
done
[ -n "$site_url" ] || { echo "web_bench: no web server for the game" >&2; exit 1; }

: >"$work/frames"
for rate in 1 4; do
    for mode in floor stress game; do
        case $mode in
            floor) target="${url}floor.html" ;;
            stress) target="$url" ;;
            game) target="$site_url" ;;
        esac
        CHROMIUM="$browser" timeout 290 node "$modules/web_frames.mjs" "$mode" "$target" "$rate" 600 \
            2>>"$work/frames.err" | sed -n 's/^web_frames //p' >>"$work/frames" ||
            { cat "$work/frames.err" >&2; exit 1; }
    done
done
python3 - "$work/frames" <<'PY'
import json, sys
runs = [json.loads(line) for line in open(sys.argv[1])]
def find(mode, rate):
    return next((r for r in runs if r["mode"] == mode and r["rate"] == rate), None)
what = {"floor": "bare WebGL: clear + one full-screen quad", "stress": "stress scene drawn (1,000 enemies)",
        "game": "late level, autopilot"}
print()
print("frames as shown, 360 x 640 at pixel ratio 3 (1080 x 1920), frame rate not held to the display")
print(f"{'page':<42} {'CPU':>4} {'median':>8} {'p99':>8} {'longest':>8}  p99 / floor")
for rate in (1, 4):
    floor = find("floor", rate)
    for mode in ("floor", "stress", "game"):
        r = find(mode, rate)
        if not r: continue
        ratio = r["p99_ms"] / floor["p99_ms"] if floor else float("nan")
        print(f"{what[mode]:<42} {'x' + str(rate):>4} {r['median_ms']:7.1f}  {r['p99_ms']:7.1f}  "
              f"{r['max_ms']:7.1f}   {ratio:5.2f} x")
print()
for rate in (1, 4):
    g = find("game", rate)
    if not g: continue
    mib = 1024 * 1024
    first = sum(v for k, v in g['sizes'].items() if k.startswith('duskpatrol.'))
    print(f"game, CPU x{rate}: first frame {g['first_frame_ms']:.0f} ms after the page opens "
          f"(the rest of the pictures in at {g['rest_ms']:.0f} ms), "
          f"{g['second_first_frame_ms']:.0f} ms from the service worker's copy; download "
          f"{g['download_bytes'] / mib:.2f} MiB as served, {first / mib:.2f} MiB before the "
          "first frame (" +
          ", ".join(f"{k} {v / 1024:.0f} KiB" for k, v in sorted(g['sizes'].items())) +
          f"); WebAssembly heap {g['heap_menu_bytes'] / mib:.1f} MiB at the menu, "
          f"{g['heap_after_60s_bytes'] / mib:.1f} MiB after 60 s of play (level {g['level']}, "
          f"{g['errors']} errors)")
PY
