// The whole game under load (stress_scene.h): the cost of a frame and of its draw build, set
// against the same arithmetic on plain arrays (stress_raw.h); how the frame grows with the
// number of enemies; the spread of frame times; the heap allocations of a steady frame; and a
// scene reload against a fresh start.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "bench/alloc_counter.h"
#include "bench/load_drift.h"
#include "bench/stress_raw.h"
#include "bench/stress_scene.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/desktop/desktop_window.h"
#include "engine/render/gl.h"
#include "scene/game_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One stress scene per load, kept while the load stays the same: building one takes a while
// and the benchmark library may call a benchmark function several times. The last one is left
// to the end of the process on purpose: the game's own statics are gone by the time exit
// handlers would tear its world down.
bench::StressScene* cached = nullptr;
int cachedEnemies = -1;
bool cachedGpu = false;

void DropScene() {
    delete cached;
    cached = nullptr;
}

bench::StressScene* Scene(benchmark::State& state, int enemies, bool gpu = false) {
    if (!cached || cachedEnemies != enemies || cachedGpu != gpu) {
        DropScene();
        bench::StressLoad load;
        load.enemies = enemies;
        load.gpu = gpu;
        cached = new bench::StressScene(load);
        cachedEnemies = enemies;
        cachedGpu = gpu;
    }
    if (!cached->Ok()) {
        state.SkipWithError(cached->Error().c_str());
        return nullptr;
    }
    return cached;
}

// The pools grow until deaths, hits and their splats come and go at a steady rate: the spread
// and the allocations are measured after that.
void Settle(bench::StressScene& scene) {
    while (scene.FramesRun() < 1500) {
        scene.Maintain();
        scene.Frame();
    }
}

void ReportLoad(benchmark::State& state, bench::StressScene& scene) {
    state.counters["enemies"] = scene.LiveEnemies();
    state.counters["bombs"] = scene.LiveBombs();
    state.counters["bullets"] = scene.LiveBullets();
    state.counters["squad"] = scene.Squad();
    state.counters["objects"] = static_cast<double>(scene.World().ObjectCount());
}

// What the measured frames did to the load, read between frames (untimed): the live, moving
// enemies after each frame, and the kills and bomb zombies placed over the run. load_drift is the
// relative change of the moving enemies from the first tenth of the frames to the last; a steady
// load keeps it near 0.
class LoadWatch {
  public:
    LoadWatch(benchmark::State& state, bench::StressScene& scene)
        : scene_(scene), kills_(scene.Kills()), bombs_(scene.BombsPlaced()) {
        drift_.Reserve(static_cast<size_t>(state.max_iterations));
    }
    void AfterFrame() {
        drift_.Add(scene_.MovingEnemies());
        ++frames_;
    }
    void Report(benchmark::State& state) const {
        state.counters["load_drift"] = drift_.Drift();
        state.counters["moving"] = scene_.MovingEnemies();
        state.counters["kills_per_s"] =
            frames_ > 0 ? static_cast<double>(scene_.Kills() - kills_) * 60.0 / frames_ : 0;
        state.counters["bombs_per_s"] =
            frames_ > 0 ? static_cast<double>(scene_.BombsPlaced() - bombs_) * 60.0 / frames_ : 0;
    }

  private:
    bench::StressScene& scene_;
    bench::LoadDrift drift_;
    int64_t kills_;
    int64_t bombs_;
    int frames_ = 0;
};

// One timed frame: the whole frame, and its draw phase (the render system's CPU build) timed
// inside it, so the logic's share is the difference. Timing the build a second time on its own
// would read it from warm caches and so charge part of the frame's own build to the logic.
struct FrameSplit {
    Clock::duration frame{};
    Clock::duration draw{};
};
FrameSplit TimeFrame(bench::StressScene& scene) {
    const auto t0 = Clock::now();
    scene.Frame();
    return {Clock::now() - t0, scene.LastDraw()};
}

// A whole frame (game logic, physics and the render system's CPU build) timed on its own; the
// upkeep between frames is not timed. The draw phase is timed inside the frame, and the logic's
// share is the rest.
void BM_GameFrame(benchmark::State& state) {
    bench::StressScene* scene = Scene(state, static_cast<int>(state.range(0)));
    if (!scene) return;
    Clock::duration frames{}, draws{};
    LoadWatch watch(state, *scene);
    for (auto _ : state) {
        scene->Maintain();
        const FrameSplit split = TimeFrame(*scene);
        frames += split.frame;
        draws += split.draw;
        state.SetIterationTime(Seconds(split.frame));
        watch.AfterFrame();
    }
    watch.Report(state);
    const auto n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = 1e3 * Seconds(frames) / n;
    state.counters["draw_ms"] = 1e3 * Seconds(draws) / n;
    state.counters["logic_ms"] = 1e3 * Seconds(frames - draws) / n;
    state.counters["per_enemy_us"] =
        1e6 * Seconds(frames) / n / static_cast<double>(state.range(0));
    ReportLoad(state, *scene);
}
BENCHMARK(BM_GameFrame)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

bench::RawLoad RawLoad(const bench::StressLoad& load, float fieldRadius) {
    bench::RawLoad raw;
    raw.enemies = load.enemies;
    raw.bombs = load.bombs;
    raw.survivors = load.survivors;
    raw.bullets = load.bullets;
    raw.coins = load.coins;
    raw.fieldRadius = fieldRadius;
    return raw;
}

// The same arithmetic on plain arrays, and the logic's cost against it.
void BM_GameRawLoop(benchmark::State& state) {
    bench::StressLoad load;
    load.enemies = static_cast<int>(state.range(0));
    load.bombs = bench::BombsFor(load.enemies);
    bench::RawStress raw(RawLoad(load, bench::FieldRadiusFor(load.enemies)));
    for (auto _ : state) {
        raw.Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(raw.Checksum());
    }
}
BENCHMARK(BM_GameRawLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The engine's logic and the raw loop in turns on the 1,000-enemy scene.
void BM_GameLogicVsRaw(benchmark::State& state) {
    bench::StressScene* scene = Scene(state, 1000);
    if (!scene) return;
    const bench::StressLoad& load = scene->Load();
    bench::RawStress raw(RawLoad(load, scene->FieldRadius()));
    Clock::duration logic{}, rawTime{};
    LoadWatch watch(state, *scene);
    for (auto _ : state) {
        scene->Maintain();
        const FrameSplit split = TimeFrame(*scene);
        const auto t0 = Clock::now();
        raw.Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(raw.Checksum());
        rawTime += Clock::now() - t0;
        logic += split.frame - split.draw;
        watch.AfterFrame();
    }
    watch.Report(state);
    const auto n = static_cast<double>(state.iterations());
    state.counters["logic_ms"] = 1e3 * Seconds(logic) / n;
    state.counters["raw_ms"] = 1e3 * Seconds(rawTime) / n;
    state.counters["ratio"] = Seconds(logic) / std::max(Seconds(rawTime), 1e-12);
}
BENCHMARK(BM_GameLogicVsRaw)->Unit(benchmark::kMillisecond);

// The thread's own CPU time: what the frame cost without the time other processes took the
// core away, which a loaded machine adds to the wall-clock tail.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

// 3,000 frames of the 1,000-enemy scene: the median, the 99th percentile and their ratio, by
// the wall clock and by the thread's CPU time.
void BM_GameFrameSpread(benchmark::State& state) {
    bench::StressScene* scene = Scene(state, 1000);
    if (!scene) return;
    Settle(*scene);
    std::vector<double> wall, cpu;
    std::vector<std::pair<double, uint64_t>> allocations;  // CPU time and allocations
    for (auto _ : state) {
        wall.clear();
        cpu.clear();
        for (int i = 0; i < 3000; ++i) {
            scene->Maintain();
            const uint64_t a0 = bench::AllocationCount();
            const double c0 = ThreadCpuMs();
            const auto t0 = Clock::now();
            scene->Frame();
            wall.push_back(1e3 * Seconds(Clock::now() - t0));
            cpu.push_back(ThreadCpuMs() - c0);
            allocations.emplace_back(cpu.back(), bench::AllocationCount() - a0);
        }
    }
    // What the slowest frames do more of: their allocations against those of the median frame.
    std::sort(allocations.begin(), allocations.end());
    const size_t tail = allocations.size() / 100;
    double tailAllocations = 0;
    for (size_t i = allocations.size() - tail; i < allocations.size(); ++i)
        tailAllocations += static_cast<double>(allocations[i].second);
    state.counters["p99_frames_allocs"] = tailAllocations / static_cast<double>(tail);
    state.counters["median_time_frame_allocs"] =
        static_cast<double>(allocations[allocations.size() / 2].second);
    auto report = [&state](std::vector<double>& times, const std::string& prefix) {
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        const double p99 = times[times.size() * 99 / 100];
        state.counters[prefix + "median_ms"] = median;
        state.counters[prefix + "p99_ms"] = p99;
        state.counters[prefix + "max_ms"] = times.back();
        state.counters[prefix + "p99_over_median"] = p99 / median;
    };
    report(wall, "");
    report(cpu, "cpu_");
}
BENCHMARK(BM_GameFrameSpread)->Iterations(1)->Unit(benchmark::kMillisecond);

// Heap allocations of the frames themselves (not the upkeep) over 600 settled frames: on
// average, how many frames allocated at all, and the most one frame made. With
// DUSK_WATCH_ALLOCATIONS set, each of them also stops a debugger at bench::WatchedAllocation.
void BM_GameFrameAllocations(benchmark::State& state) {
    bench::StressScene* scene = Scene(state, 1000);
    if (!scene) return;
    Settle(*scene);
    uint64_t allocations = 0, most = 0;
    int frames = 0, allocating = 0;
    const bool watch = std::getenv("DUSK_WATCH_ALLOCATIONS") != nullptr;
    for (auto _ : state) {
        for (int i = 0; i < 600; ++i) {
            scene->Maintain();
            const uint64_t before = bench::ThreadAllocationCount();
            bench::WatchAllocations(watch);
            scene->Frame();
            bench::WatchAllocations(false);
            const uint64_t made = bench::ThreadAllocationCount() - before;
            allocations += made;
            most = std::max(most, made);
            allocating += made > 0 ? 1 : 0;
            ++frames;
        }
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["allocating_frames"] = allocating;
    state.counters["most_in_a_frame"] = static_cast<double>(most);
}
BENCHMARK(BM_GameFrameAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

// SDL's offscreen driver gives a GL context without a screen, where there is one.
eng::DesktopWindow* OffscreenWindow() {
    static std::unique_ptr<eng::DesktopWindow> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        eng::WindowOptions options;
        options.size = {540, 960};
        options.vsync = false;
        return eng::DesktopWindow::Open(options);
    }();
    return window.get();
}

// The drawn frame through GL: the whole frame, the upload and draw calls included, ended with
// glFinish so the GPU's share is in the time.
void BM_GameFrameGpu(benchmark::State& state) {
    if (!OffscreenWindow()) {
        state.SkipWithError("no GL context from SDL's offscreen driver");
        return;
    }
    bench::StressScene* scene = Scene(state, 1000, true);
    if (!scene) return;
    for (auto _ : state) {
        scene->Maintain();
        const auto t0 = Clock::now();
        scene->Frame();
        glFinish();
        state.SetIterationTime(Seconds(Clock::now() - t0));
    }
    ReportLoad(state, *scene);
}
BENCHMARK(BM_GameFrameGpu)->UseManualTime()->Unit(benchmark::kMillisecond);

// Back to the menu from a full run: the scene reload (LoadScene, then the frame that performs
// it) and the next frame, with every image already loaded.
void BM_GameSceneReload(benchmark::State& state) {
    bench::StressScene* full = Scene(state, 1000);
    if (!full) return;
    eng::World& world = full->World();
    double first = -1;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.LoadScene(game::kMainScene);
        world.Frame(1.0f / 60.0f);
        world.Frame(1.0f / 60.0f);
        const double seconds = Seconds(Clock::now() - t0);
        state.SetIterationTime(seconds);
        if (first < 0) first = 1e3 * seconds;
    }
    // The first reload leaves the full run; the others reload the menu.
    state.counters["from_run_ms"] = first;
    // The scene is at the menu now, no longer the stress scene.
    DropScene();
}
BENCHMARK(BM_GameSceneReload)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// A fresh world started as the program starts it, and its first frame. The first iteration of
// the process pays for reading and decoding the images; the counter keeps it apart.
void BM_GameStart(benchmark::State& state) {
    DropScene();
    double first = -1;
    const std::string dataDir = bench::TempDataDir();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            eng::World world;
            app::Options options;
            options.headless = true;
            options.seed = 1;
            options.dataDir = dataDir;
            eng::Input::SetScreenSize(options.windowWidth, options.windowHeight);
            if (!app::StartGame(world, options)) {
                state.SkipWithError("the game did not start");
                return;
            }
            world.Frame(1.0f / 60.0f);
            state.SetIterationTime(Seconds(Clock::now() - t0));
        }
        if (first < 0) first = 1e3 * Seconds(Clock::now() - t0);
    }
    state.counters["first_ms"] = first;
}
BENCHMARK(BM_GameStart)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
