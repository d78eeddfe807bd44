// The physics step on a field of moving triggers: the broad phase against testing every pair,
// and how the step grows with the number of colliders.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/core/world.h"
#include "engine/physics/broad_phase.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

// A listener like the game's contact relays, on every object.
struct Relay : eng::Component {
    int contacts = 0;
    void OnTriggerEnter(eng::Collider&) { ++contacts; }
    void OnTriggerStay(eng::Collider&) { ++contacts; }
    void OnTriggerExit(eng::Collider&) { --contacts; }
};

// n small spheres and boxes (half each, about 1 unit across, turned about the vertical like the
// game's flat sprites) on a square field whose area grows with n, so the density stays that of
// 2,000 colliders on 120 x 120 units, each moving at up to 3 units/s; plus four big zones.
struct Field {
    std::unique_ptr<eng::World> world;
    eng::PhysicsWorld* physics = nullptr;
    std::vector<eng::Rigidbody*> bodies;
    int steps = 0;

    explicit Field(int n) : world(std::make_unique<eng::World>()) {
        physics = &world->System<eng::PhysicsWorld>();
        std::mt19937 rng(1234);
        auto uni = [&](float a, float b) {
            return std::uniform_real_distribution<float>(a, b)(rng);
        };
        const float half = 60.0f * std::sqrt(static_cast<float>(n) / 2000.0f);
        for (int i = 0; i < n; ++i) {
            eng::GameObject* o = world->CreateObject("mover");
            const float z = uni(-half, half);
            o->GetTransform().SetPosition({uni(-half, half), 2 - 0.1f * z, z});
            o->GetTransform().SetLocalEulerAngles({0, uni(0, 360), 0});
            if (i % 2 == 0) {
                o->AddComponent<eng::SphereCollider>()->radius = uni(0.3f, 0.6f);
            } else {
                o->AddComponent<eng::BoxCollider>()->size = {uni(0.6f, 1.2f), 1, uni(0.6f, 1.2f)};
            }
            o->AddComponent<Relay>();
            auto* body = o->AddComponent<eng::Rigidbody>();
            const float a = uni(0, 6.2831853f);
            const float speed = uni(0, 3);
            body->velocity = {std::cos(a) * speed, 0, std::sin(a) * speed};
            bodies.push_back(body);
        }
        for (int i = 0; i < 4; ++i) {
            eng::GameObject* zone = world->CreateObject("zone");
            zone->GetTransform().SetPosition({uni(-half, half), 0, uni(-half, half)});
            zone->AddComponent<eng::BoxCollider>()->size = {20, 4, 20};
        }
    }

    // One fixed step; every 200 steps (4 s) the movers turn back, so the field stays put.
    void Step() {
        physics->FixedStep(0.02f);
        if (++steps % 200 == 0)
            for (eng::Rigidbody* b : bodies)
                b->velocity = -b->velocity;
    }
};

void RunSteps(benchmark::State& state, bool allPairs) {
    Field field(static_cast<int>(state.range(0)));
    field.physics->SetAllPairsSearch(allPairs);
    for (int i = 0; i < 10; ++i)
        field.Step();  // warm: working memory sized, contacts settled
    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state)
        field.Step();
    state.counters["contacts"] = static_cast<double>(field.physics->Contacts().size());
    state.counters["allocs/step"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) /
        static_cast<double>(state.iterations());
    state.SetComplexityN(state.range(0));
}

// The whole step: bodies move, shapes update, pairs are found and callbacks delivered.
void BM_PhysicsStep(benchmark::State& state) {
    RunSteps(state, false);
}
BENCHMARK(BM_PhysicsStep)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity();

// The same step with every pair tested instead of the broad phase.
void BM_PhysicsStepAllPairs(benchmark::State& state) {
    RunSteps(state, true);
}
BENCHMARK(BM_PhysicsStepAllPairs)->Arg(2000);

// The pair search alone, on the bounds of the same field.
std::vector<eng::Aabb> FieldBounds(int n) {
    Field field(n);
    std::vector<eng::Aabb> boxes;
    for (eng::GameObject* o : field.world->Roots())
        boxes.push_back(o->GetComponent<eng::Collider>()->WorldBounds());
    return boxes;
}

void BM_PairSearchGrid(benchmark::State& state) {
    const std::vector<eng::Aabb> boxes = FieldBounds(static_cast<int>(state.range(0)));
    eng::BroadPhase grid;
    std::vector<eng::IndexPair> pairs;
    for (auto _ : state) {
        pairs.clear();
        grid.FindPairs(boxes, pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["pairs"] = static_cast<double>(pairs.size());
}
BENCHMARK(BM_PairSearchGrid)->Arg(2000);

void BM_PairSearchAllPairs(benchmark::State& state) {
    const std::vector<eng::Aabb> boxes = FieldBounds(static_cast<int>(state.range(0)));
    std::vector<eng::IndexPair> pairs;
    for (auto _ : state) {
        pairs.clear();
        eng::BroadPhase::FindPairsBruteForce(boxes, pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["pairs"] = static_cast<double>(pairs.size());
}
BENCHMARK(BM_PairSearchAllPairs)->Arg(2000);

// The stress scene's layout in plain boxes: 1,000 tall hit volumes on a layer that ignores
// itself over a 60-unit field, 500 bullets (their own layer, which ignores itself too) and 132
// survivor volumes and coins near the middle. Most pairs never need a test.
struct CrowdBoxes {
    std::vector<eng::Aabb> boxes;
    std::vector<uint8_t> layers;
    uint32_t masks[32];

    CrowdBoxes() {
        std::mt19937 rng(99);
        auto uni = [&](float a, float b) {
            return std::uniform_real_distribution<float>(a, b)(rng);
        };
        auto add = [&](const eng::Vec3& c, const eng::Vec3& half, uint8_t layer) {
            boxes.push_back({c - half, c + half});
            layers.push_back(layer);
        };
        for (int i = 0; i < 132; ++i)
            add({uni(-10, 10), uni(1, 3), uni(-12, 8)}, eng::Vec3(uni(0.35f, 0.6f)), 0);
        for (int i = 0; i < 1000; ++i) {
            const float z = uni(-30, 30);
            add({uni(-30, 30), 2.2f - 0.1f * z, z}, {0.4f, 4, 0.4f}, 9);
        }
        for (int i = 0; i < 500; ++i)
            add({uni(-5.5f, 5.5f), uni(0, 3), uni(-10.5f, 8)}, eng::Vec3(0.15f), 10);
        std::fill(std::begin(masks), std::end(masks), ~0u);
        masks[9] &= ~(1u << 9);
        masks[10] &= ~(1u << 10);
    }
};

void BM_PairSearchCrowd(benchmark::State& state) {
    CrowdBoxes crowd;
    eng::BroadPhase grid;
    std::vector<eng::IndexPair> pairs;
    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        pairs.clear();
        grid.FindPairs(crowd.boxes, pairs, eng::LayerFilter{&crowd.layers, crowd.masks});
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["pairs"] = static_cast<double>(pairs.size());
    state.counters["allocs/call"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_PairSearchCrowd);

}  // namespace
