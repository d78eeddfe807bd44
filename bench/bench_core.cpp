// The per-frame step of the engine core: 10,000 components with an Update, run by the frame
// loop, against a plain loop over the same components calling the same virtual method.
#include <benchmark/benchmark.h>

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

// The frame's fixed cost, with nothing to step.
void BM_EmptyFrame(benchmark::State& state) {
    eng::World world;
    for (auto _ : state)
        world.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
