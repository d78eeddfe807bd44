#!/usr/bin/env bash
# Builds the release preset and prints the full-game benchmarks as one table: the stress
# scene's frame, its growth with the enemy count, the raw-loop ratio, the frame spread, the
# allocations per frame, scene reload and start-up, a phone run's peak memory, memory growth
# over a long autopilot run,
# and callgrind's instruction count, and the peers: the trigger step against Box2D's sensors,
# the sprite build against SDL_RenderGeometry, the component dispatch against one loop over a
# plain array of structs. About four minutes. See docs/benchmarks.md.
# Also what the preference store costs the main thread: a coin pickup, a purchase made durable,
# and the fsync and fdatasync calls of 60 s of play, by thread (bench/main_thread_syncs.sh).
# Usage: bash tools/bench.sh [--no-callgrind]
set -euo pipefail
cd "$(dirname "$0")/.."
callgrind=1
[[ "${1:-}" == "--no-callgrind" ]] && callgrind=0

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target dusk_bench duskpatrol >/dev/null
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
bench=build/release/bench/dusk_bench

echo "== first start in a fresh process"
# The game's own log lines go to a file; they would bury the benchmark table.
"$bench" --benchmark_filter='^BM_GameStart' --benchmark_format=console \
    --benchmark_out="$out/start.json" --benchmark_out_format=json 2>"$out/start.log"
echo "== stress scene"
"$bench" --benchmark_filter='^BM_Game' --benchmark_format=console \
    --benchmark_out="$out/game.json" --benchmark_out_format=json 2>"$out/game.log"
echo "== peers: the same work by general-purpose code, in turns within one run"
"$bench" --benchmark_filter='^BM_Peer' --benchmark_format=console \
    --benchmark_out="$out/peer.json" --benchmark_out_format=json 2>"$out/peer.log"
echo "== preference store on the main thread"
"$bench" --benchmark_filter='^BM_Store' --benchmark_format=console \
    --benchmark_out="$out/store.json" --benchmark_out_format=json 2>"$out/store.log"
echo "== start-up of the program"
bash bench/startup_time.sh | tee "$out/scripts.txt"
echo "== memory of a phone's run"
bash bench/phone_memory.sh | tee -a "$out/scripts.txt"
echo "== memory growth"
bash bench/memory_growth.sh | tee -a "$out/scripts.txt"
echo "== syncs on the main thread"
bash bench/main_thread_syncs.sh | tee -a "$out/scripts.txt"
if ((callgrind)); then
    echo "== callgrind"
    bash bench/callgrind.sh | tee -a "$out/scripts.txt"
fi

python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
runs = {}
for name in ("game", "start", "peer"):
    for b in json.load(open(f"{out}/{name}.json"))["benchmarks"]:
        parts = b["name"].split("/")
        keep_arg = parts[0] in ("BM_GameFrame", "BM_PeerSpriteFrame") and len(parts) > 1
        runs[(name, parts[0] + ("/" + parts[1] if keep_arg else ""))] = b
scripts = dict(line.split() for line in open(f"{out}/scripts.txt") if len(line.split()) == 2)

def g(name, key, run="game"):
    b = runs.get((run, name))
    return b.get(key) if b else None

rows = []
def row(what, value, unit, aim=""):
    if value is None: value = "n/a"
    elif isinstance(value, float): value = f"{value:.3g}" if value < 100 else f"{value:.0f}"
    rows.append((what, str(value), unit, aim))

row("frame, 1,000 enemies (logic + physics + draw build)", g("BM_GameFrame/1000", "frame_ms"), "ms")
row("  of which game logic and physics", g("BM_GameFrame/1000", "logic_ms"), "ms")
row("  of which the render system's CPU build", g("BM_GameFrame/1000", "draw_ms"), "ms")
for n in (250, 500, 1000, 2000, 4000):
    row(f"frame, {n} enemies", g(f"BM_GameFrame/{n}", "frame_ms"), "ms")
row("raw loop, same arithmetic, 1,000 enemies", g("BM_GameLogicVsRaw", "raw_ms"), "ms")
row("logic / raw loop", g("BM_GameLogicVsRaw", "ratio"), "x", "< 2")
row("load drift, frame at 1,000 (moving enemies, first to last tenth)", g("BM_GameFrame/1000", "load_drift"), "", "|x| <= 0.05")
row("load drift, logic / raw loop run", g("BM_GameLogicVsRaw", "load_drift"), "", "|x| <= 0.05")
row("  moving enemies at the end / kills a second", f'{g("BM_GameLogicVsRaw", "moving") or 0:.0f} / {g("BM_GameLogicVsRaw", "kills_per_s") or 0:.0f}', "")
row("trigger step, stress crowd: engine", g("BM_PeerTriggerStep", "engine_ms", "peer"), "ms")
row("  Box2D 2.4 sensors, same shapes and layer rules", g("BM_PeerTriggerStep", "box2d_ms", "peer"), "ms")
row("  engine / Box2D", g("BM_PeerTriggerStep", "ratio", "peer"), "x")
for n in (1000, 5000):
    row(f"sprite build, {n} sorted quads: engine", g(f"BM_PeerSpriteFrame/{n}", "engine_build_ms", "peer"), "ms")
    row("  SDL_RenderGeometry", g(f"BM_PeerSpriteFrame/{n}", "sdl_build_ms", "peer"), "ms")
    row("  engine / SDL, build", g(f"BM_PeerSpriteFrame/{n}", "build_ratio", "peer"), "x")
    row("  engine / SDL, whole drawn frame (glFinish)", g(f"BM_PeerSpriteFrame/{n}", "frame_ratio", "peer"), "x")
row("component dispatch, 10,000 updates: engine frame", g("BM_PeerDispatch", "frame_us", "peer"), "us")
row("  plain array of structs, one loop", g("BM_PeerDispatch", "plain_us", "peer"), "us")
row("  engine / plain loop", g("BM_PeerDispatch", "ratio", "peer"), "x")
row("frame median over 3,000 frames", g("BM_GameFrameSpread", "median_ms"), "ms")
row("frame 99th percentile", g("BM_GameFrameSpread", "p99_ms"), "ms")
row("p99 / median", g("BM_GameFrameSpread", "p99_over_median"), "x", "< 2")
row("frame median, thread CPU time", g("BM_GameFrameSpread", "cpu_median_ms"), "ms")
row("frame 99th percentile, thread CPU time", g("BM_GameFrameSpread", "cpu_p99_ms"), "ms")
row("p99 / median, thread CPU time", g("BM_GameFrameSpread", "cpu_p99_over_median"), "x", "< 2")
row("drawn frame through GL (offscreen, glFinish), 1,000", g("BM_GameFrameGpu", "real_time"), "ms")
row("heap allocations per steady frame", g("BM_GameFrameAllocations", "allocs_per_frame"), "", "0")
row("scene reload from the full run (LoadScene + 2 frames)", g("BM_GameSceneReload", "from_run_ms"), "ms", "< 50")
reload = g("BM_GameSceneReload", "real_time")
row("scene reload, mean of 20", reload, "ms", "< 50")
row("first start in process (StartGame + frame, cold images)", g("BM_GameStart", "first_ms", "start"), "ms")
row("later starts in process (images cached)", g("BM_GameStart", "real_time", "start"), "ms")
row("program start to first frame, median of 9", scripts.get("startup_median_ms"), "ms", "<= 100")
row("peak RSS, 60 s autopilot, most of 3 seeds", scripts.get("peak_rss_60s_kb"), "KiB", "<= 65536")
for key, what in (("peak_rss_5min_kb", "peak RSS after 5 min autopilot"),
                  ("peak_rss_30min_kb", "peak RSS after 30 min autopilot")):
    row(what, scripts.get(key), "KiB")
row("peak RSS growth 5 -> 30 min", scripts.get("peak_rss_growth_percent"), "%", "< 10")
store = {b["name"].split("/")[0]: b for b in json.load(open(f"{out}/store.json"))["benchmarks"]}
def s(name, key):
    return store.get(name, {}).get(key)
for key, what in (("syncs_kept_main", "main-thread fsync/fdatasync, 60 s autopilot, store kept"),
                  ("syncs_first_main", "  the same at the first start (store made)")):
    row(what, scripts.get(key), "", "<= 4")
row("  made by the store's writer thread, store kept", scripts.get("syncs_kept_other"), "")
row("  coin changes handed to the store", scripts.get("syncs_kept_coin_changes"), "")
row("coin pickup's main-thread cost, frames apart: median", s("BM_StoreCoinPickupSpaced", "median_us"), "us")
row("  99th percentile", s("BM_StoreCoinPickupSpaced", "p99_us"), "us")
row("  longest", s("BM_StoreCoinPickupSpaced", "max_us"), "us")
row("purchase, main thread waits until synced: median", s("BM_StorePurchaseMadeDurable", "median_us"), "us")
for key, what in (("callgrind_ir_run1", "callgrind Ir, 60 s autopilot, run 1"),
                  ("callgrind_ir_run2", "callgrind Ir, 60 s autopilot, run 2"),
                  ("callgrind_ir_drift", "callgrind Ir drift")):
    if key in scripts: row(what, scripts[key], "Ir")

w = max(len(r[0]) for r in rows)
v = max(len(r[1]) for r in rows)
print()
print(f"{'measure':<{w}}  {'value':>{v}}  unit  aim")
print("-" * (w + v + 16))
for what, value, unit, aim in rows:
    print(f"{what:<{w}}  {value:>{v}}  {unit:<4}  {aim}")
PY
