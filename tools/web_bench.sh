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
# The phone's frames are measured in ROUNDS rounds (3) of FRAMES frames (900) for the floor and
# the late level (a third as many for the stress scene), the pages in turns within a round, and printed as the medians of the rounds with each round's
# ratio to the floor and the machine's load.
# Usage: bash tools/web_bench.sh [--repeat N] [--no-phone] [--rounds N] [--frames N]
#                                [--profile FILE.cpuprofile] [driver arguments]
#   driver arguments: --enemies N (1000) --warmup N (300) --frames N (600)
#   --profile records the browser's sampling profile of one run (the wasm keeps its function
#   names for it) and prints the functions with the most self time; nothing is compared.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${DUSK_WEB_BUILD_DIR:-$repo/build/web}
repeat=3
rounds=3
frames=900
phone=1
profile=""
driver=()
while (($#)); do
    case $1 in
        --repeat) repeat=$2; shift 2 ;;
        --no-phone) phone=0; shift ;;
        --rounds) rounds=$2; shift 2 ;;
        --frames) frames=$2; shift 2 ;;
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
# The pages are measured in turns, round after round, the order turned about every other round,
# so that each round's ratio to the floor is taken under the load of that minute; the figures
# are the medians of the rounds with their spread beside them, and each run's load average.
frames_run() {  # MODE URL RATE WARMUP ROUND [FRAMES]
    local load
    load=$(cut -d' ' -f1 /proc/loadavg)
    CHROMIUM="$browser" timeout 290 node "$modules/web_frames.mjs" "$1" "$2" "$3" "${6:-$frames}" "$4" \
        2>>"$work/frames.err" | sed -n 's/^web_frames //p' |
        python3 -c 'import json, sys
for line in sys.stdin:
    r = json.loads(line); r["round"] = int(sys.argv[1]); r["load"] = float(sys.argv[2]); print(json.dumps(r))' \
            "$5" "$load" >>"$work/frames" ||
        { cat "$work/frames.err" >&2; exit 1; }
}
for rate in 1 4; do
    for round in $(seq 1 "$rounds"); do
        order="floor level stress"
        ((round % 2 == 0)) && order="stress level floor"
        for mode in $order; do
            case $mode in
                floor) frames_run floor "${url}floor.html" "$rate" 120 "$round" ;;
                # The stress scene is a figure beside the level's, not the aim: a third as
                # many frames keeps a round's time down (at x4 its frames take 140 ms).
                stress) frames_run stress "$url" "$rate" 120 "$round" $((frames / 3)) ;;
                level) frames_run level "$site_url" "$rate" 200 "$round" ;;
            esac
        done
    done
    frames_run start "$site_url" "$rate" 0 0
done
python3 - "$work/frames" "$rounds" "$frames" <<'PY'
import json, statistics, sys
runs = [json.loads(line) for line in open(sys.argv[1])]
rounds, frames = int(sys.argv[2]), int(sys.argv[3])
def find(mode, rate):
    return [r for r in runs if r["mode"] == mode and r["rate"] == rate]
def mid(values):
    return statistics.median(values) if values else float("nan")
def span(values):
    return f"{min(values):.2f}-{max(values):.2f}" if values else "-"
what = {"floor": "bare WebGL: clear + one full-screen quad", "stress": "stress scene drawn (1,000 enemies)",
        "level": "late level, autopilot"}
print()
print(f"frames as shown, 360 x 640 at pixel ratio 3 (1080 x 1920), frame rate not held to the "
      f"display; {rounds} rounds of {frames} frames ({frames // 3} of the stress scene), the pages "
      "in turns; medians of the rounds")
print(f"{'page':<42} {'CPU':>4} {'median':>7} {'p99':>7} {'longest':>7}  p99 / floor: median, "
      "rounds")
for rate in (1, 4):
    floors = {r["round"]: r for r in find("floor", rate)}
    for mode in ("floor", "stress", "level"):
        rs = find(mode, rate)
        if not rs: continue
        ratios = [r["p99_ms"] / floors[r["round"]]["p99_ms"] for r in rs if r["round"] in floors]
        print(f"{what[mode]:<42} {'x' + str(rate):>4} {mid([r['median_ms'] for r in rs]):6.1f}  "
              f"{mid([r['p99_ms'] for r in rs]):6.1f}  {mid([r['max_ms'] for r in rs]):6.1f}   "
              f"{mid(ratios):5.2f} x  (" + ", ".join(f"{x:.2f}" for x in ratios) + ")")
    level = find("level", rate)
    if level:
        loads = [r["load"] for r in runs if r["rate"] == rate and r["round"] > 0]
        print(f"  x{rate}: the game's own frame (wasm, GL calls included): median "
              f"{mid([r['wasm_median_ms'] for r in level]):.1f} ms, p99 "
              f"{mid([r['wasm_p99_ms'] for r in level]):.1f} ms, longest "
              f"{max(r['wasm_max_ms'] for r in level):.1f} ms; frames taking a new picture "
              + ", ".join(str(r["upload_frames"]) for r in level) + f" of {frames}; level "
              + ", ".join(str(r["level"]) for r in level) + "; stretches of 100 left out as the "
              "run ended in them: " + ", ".join(str(r["stretches_left_out"]) for r in level)
              + f"; load average {min(loads):.1f}-{max(loads):.1f}")
print()
for rate in (1, 4):
    for g in find("start", rate):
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
              f"{g['errors']} errors; load average {g['load']:.1f})")
PY
