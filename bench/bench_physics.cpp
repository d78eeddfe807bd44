// The physics step on a field of moving triggers: the broad phase against testing every pair,
// how the step grows with the number of colliders, and the stress crowd's trigger step against
// a general-purpose 2D physics library's sensors.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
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

// The same trigger work for this engine and for a general-purpose 2D physics library, in turns
// within one run: the crowd of the stress scene laid out in the ground plane, every volume at
// the same height, so the library's 2D sensors meet exactly the pairs the engine's 3D triggers
// meet. 1,000 enemy hit boxes (0.84 units across, turned about the vertical) walking at the
// middle, on a layer that ignores itself; 500 bullets (spheres of 0.15) flying across the
// screen's area on a layer that ignores itself too; 16 survivors standing in a block, each a
// body sphere and a detection sphere on one object; 100 coins. Both sides deliver enter, stay
// and exit to a relay on each object; the library's side has sleeping switched off, since the
// engine tests every collider at every step.
namespace peer {

constexpr int kEnemyLayer = 9;
constexpr int kBulletLayer = 10;
constexpr int kBulletTurn = 10;  // steps between a bullet's turns (0.2 s, 6 units)
constexpr int kEnemyTurn = 100;  // steps between an enemy's turns (2 s)

// One object of the crowd: where it stands, how it moves and its volumes.
struct Item {
    float x, z, vx, vz;
    float turn = 0;  // degrees about the vertical
    float box = 0;   // a square box this wide, or else spheres
    float radius[2] = {0, 0};
    int layer = 0;
};

std::vector<Item> CrowdItems() {
    std::mt19937 rng(4321);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    std::vector<Item> items;
    for (int i = 0; i < 16; ++i)
        items.push_back({(static_cast<float>(i % 4) - 1.5f) * 0.7f,
                         (static_cast<float>(i / 4) - 1.5f) * 0.7f,
                         0,
                         0,
                         0,
                         0,
                         {0.4f, 0.6f},
                         0});
    for (int i = 0; i < 100; ++i) {
        const float a = uni(0, 6.2831853f), r = uni(2, 10);
        items.push_back({r * std::cos(a), r * std::sin(a), 0, 0, 0, 0, {0.35f, 0}, 0});
    }
    for (int i = 0; i < 1000; ++i) {
        const float a = uni(0, 6.2831853f), r = std::sqrt(uni(16, 900)), speed = uni(1, 3);
        items.push_back({r * std::cos(a),
                         r * std::sin(a),
                         -std::cos(a) * speed,
                         -std::sin(a) * speed,
                         uni(0, 360),
                         0.84f,
                         {0, 0},
                         kEnemyLayer});
    }
    for (int i = 0; i < 500; ++i) {
        const float a = uni(0, 6.2831853f);
        items.push_back({uni(-5.3f, 5.3f),
                         uni(-9.5f, 9.5f),
                         std::cos(a) * 30,
                         std::sin(a) * 30,
                         0,
                         0,
                         {0.15f, 0},
                         kBulletLayer});
    }
    return items;
}

bool TurnsAt(const Item& item, int step) {
    const int every = item.layer == kBulletLayer ? kBulletTurn : kEnemyTurn;
    return step % every == 0;
}

struct EngineCrowd {
    eng::World world;
    eng::PhysicsWorld* physics;
    std::vector<std::pair<eng::Rigidbody*, const Item*>> movers;

    explicit EngineCrowd(const std::vector<Item>& items)
        : physics(&world.System<eng::PhysicsWorld>()) {
        physics->SetLayerCollision(kEnemyLayer, kEnemyLayer, false);
        physics->SetLayerCollision(kBulletLayer, kBulletLayer, false);
        for (const Item& item : items) {
            eng::GameObject* o = world.CreateObject("item");
            o->SetLayer(item.layer);
            o->GetTransform().SetPosition({item.x, 0, item.z});
            o->GetTransform().SetLocalEulerAngles({0, item.turn, 0});
            if (item.box > 0) o->AddComponent<eng::BoxCollider>()->size = {item.box, 8, item.box};
            for (float r : item.radius)
                if (r > 0) o->AddComponent<eng::SphereCollider>()->radius = r;
            o->AddComponent<Relay>();
            if (item.vx != 0 || item.vz != 0) {
                auto* body = o->AddComponent<eng::Rigidbody>();
                body->velocity = {item.vx, 0, item.vz};
                movers.emplace_back(body, &item);
            }
        }
    }
    void Step() { physics->FixedStep(0.02f); }
    void Turn(int step) {
        for (auto& [body, item] : movers)
            if (TurnsAt(*item, step)) body->velocity = -body->velocity;
    }
    size_t Contacts() const { return physics->Contacts().size(); }
};

// The library's relay: enter and exit from its contact listener, stay from a walk of its
// touching contacts after the step.
struct PeerRelay {
    int contacts = 0;
};

class PeerListener : public b2ContactListener {
  public:
    void BeginContact(b2Contact* c) override { Both(c, 1); }
    void EndContact(b2Contact* c) override { Both(c, -1); }
    static void Both(b2Contact* c, int by) {
        Of(c->GetFixtureA())->contacts += by;
        Of(c->GetFixtureB())->contacts += by;
    }
    static PeerRelay* Of(b2Fixture* f) {
        return reinterpret_cast<PeerRelay*>(f->GetUserData().pointer);
    }
};

struct LibraryCrowd {
    b2World world{b2Vec2(0, 0)};
    PeerListener listener;
    std::vector<PeerRelay> relays;
    std::vector<std::pair<b2Body*, const Item*>> movers;

    explicit LibraryCrowd(const std::vector<Item>& items) : relays(items.size()) {
        world.SetAllowSleeping(false);
        world.SetContactListener(&listener);
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            b2BodyDef def;
            def.type = b2_dynamicBody;  // a pair needs one moving body to be tested at all
            def.position.Set(item.x, item.z);
            // A turn about the vertical (x towards z) turns the ground plane the other way.
            def.angle = -item.turn * 0.017453293f;
            def.linearVelocity.Set(item.vx, item.vz);
            b2Body* body = world.CreateBody(&def);
            b2FixtureDef fixture;
            fixture.isSensor = true;
            fixture.filter.categoryBits = static_cast<uint16>(1u << item.layer);
            fixture.filter.maskBits =
                static_cast<uint16>(item.layer == kEnemyLayer    ? ~(1u << kEnemyLayer)
                                    : item.layer == kBulletLayer ? ~(1u << kBulletLayer)
                                                                 : ~0u);
            fixture.userData.pointer = reinterpret_cast<uintptr_t>(&relays[i]);
            b2PolygonShape box;
            b2CircleShape circles[2];
            if (item.box > 0) {
                box.SetAsBox(item.box / 2, item.box / 2);
                fixture.shape = &box;
                body->CreateFixture(&fixture);
            }
            for (int k = 0; k < 2; ++k) {
                if (item.radius[k] <= 0) continue;
                circles[k].m_radius = item.radius[k];
                fixture.shape = &circles[k];
                body->CreateFixture(&fixture);
            }
            if (item.vx != 0 || item.vz != 0) movers.emplace_back(body, &item);
        }
    }
    void Step() {
        world.Step(0.02f, 8, 3);
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching()) PeerListener::Both(c, 0);
    }
    void Turn(int step) {
        for (auto& [body, item] : movers)
            if (TurnsAt(*item, step)) body->SetLinearVelocity(-body->GetLinearVelocity());
    }
    size_t Contacts() {
        size_t n = 0;
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
            n += c->IsTouching() ? 1 : 0;
        return n;
    }
};

}  // namespace peer

// The engine's trigger step against the library's sensor step on the same crowd, in turns;
// ratio = engine / library, so below 1 the engine is the faster.
void BM_PeerTriggerStep(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::vector<peer::Item> items = peer::CrowdItems();
    peer::EngineCrowd ours(items);
    peer::LibraryCrowd theirs(items);
    int step = 0;
    auto both = [&](Clock::duration* oursTime, Clock::duration* theirsTime) {
        const auto t0 = Clock::now();
        ours.Step();
        const auto t1 = Clock::now();
        theirs.Step();
        const auto t2 = Clock::now();
        if (oursTime) *oursTime += t1 - t0;
        if (theirsTime) *theirsTime += t2 - t1;
        ++step;
        ours.Turn(step);
        theirs.Turn(step);
    };
    for (int i = 0; i < 20; ++i)
        both(nullptr, nullptr);  // contacts settled, working memory sized
    Clock::duration oursTime{}, theirsTime{};
    for (auto _ : state)
        both(&oursTime, &theirsTime);
    const auto n = static_cast<double>(state.iterations());
    const double oursMs = std::chrono::duration<double, std::milli>(oursTime).count() / n;
    const double theirsMs = std::chrono::duration<double, std::milli>(theirsTime).count() / n;
    state.counters["engine_ms"] = oursMs;
    state.counters["box2d_ms"] = theirsMs;
    state.counters["ratio"] = theirsMs > 0 ? oursMs / theirsMs : 0;
    state.counters["contacts"] = static_cast<double>(ours.Contacts());
    state.counters["box2d_contacts"] = static_cast<double>(theirs.Contacts());
}
BENCHMARK(BM_PeerTriggerStep)->Unit(benchmark::kMillisecond);

}  // namespace
