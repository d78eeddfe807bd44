// The per-frame step of the engine core: 10,000 components with an Update, run by the frame
// loop, against a plain loop over the same components calling the same virtual method, and
// against one loop over a plain array of structs doing the same sums.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/core/world.h"

namespace {

constexpr int kComponents = 10000;

// Two kinds of component behind one virtual Update, as a game has many (made in batches, as a game
// spawns them): with a single kind the compiler sees through the plain loop's virtual call and
// inlines it, which no real game gets.
struct Worker : eng::Component {
    uint64_t work = 0;
    virtual void Update() = 0;
};
struct Walker : Worker {
    void Update() override { work += 1; }
};
struct Runner : Worker {
    void Update() override { work += 2; }
};

struct Crowd {
    eng::World world;
    std::vector<Worker*> workers;
    Crowd() {
        for (int i = 0; i < kComponents; ++i) {
            eng::GameObject* o = world.CreateObject("worker");
            workers.push_back(i >= kComponents / 2 ? static_cast<Worker*>(o->AddComponent<Runner>())
                                                   : o->AddComponent<Walker>());
        }
        world.Frame(1.0f / 60.0f);  // past every first-frame step
    }
};

// A whole frame (fixed steps, Update, delayed calls, LateUpdate, GUI, end of frame) on a world
// whose only stepping components are the 10,000 workers.
void BM_FrameWith10kUpdates(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state)
        crowd.world.Frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(crowd.workers.back()->work);
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_FrameWith10kUpdates);

void BM_PlainLoop10kUpdates(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state)
        for (Worker* w : crowd.workers)
            w->Update();
    benchmark::DoNotOptimize(crowd.workers.back()->work);
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainLoop10kUpdates);

// The same work laid out as a data-oriented game would: one plain array of structs, each with its
// kind, walked by one loop. The whole frame above against it, in turns within one run;
// ratio = frame / loop.
struct PlainWorker {
    uint64_t work = 0;
    bool runner = false;
};

void BM_PeerDispatch(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Crowd crowd;
    std::vector<PlainWorker> plain(kComponents);
    for (int i = kComponents / 2; i < kComponents; ++i)
        plain[static_cast<size_t>(i)].runner = true;
    Clock::duration frameTime{}, loopTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        crowd.world.Frame(1.0f / 60.0f);
        const auto t1 = Clock::now();
        for (PlainWorker& w : plain)
            w.work += w.runner ? 2 : 1;
        benchmark::ClobberMemory();
        loopTime += Clock::now() - t1;
        frameTime += t1 - t0;
    }
    benchmark::DoNotOptimize(crowd.workers.back()->work);
    benchmark::DoNotOptimize(plain.back().work);
    const auto n = static_cast<double>(state.iterations());
    const double frameUs = std::chrono::duration<double, std::micro>(frameTime).count() / n;
    const double loopUs = std::chrono::duration<double, std::micro>(loopTime).count() / n;
    state.counters["frame_us"] = frameUs;
    state.counters["plain_us"] = loopUs;
    state.counters["ratio"] = loopUs > 0 ? frameUs / loopUs : 0;
}
BENCHMARK(BM_PeerDispatch);

// The frame's fixed cost, with nothing to step.
void BM_EmptyFrame(benchmark::State& state) {
    eng::World world;
    for (auto _ : state)
        world.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
