// The engine's crowd placement: the flat copy of a list's places against the objects themselves,
// and the nearest-place walk over it, four at a time, against the plain walk it stands for.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/crowd_places.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The four-at-a-time walk against the plain one, glm's distance at every place, over seeded
// crowds: odd lengths, places without objects, NaN and infinite places, ties on the limit.
TEST(CrowdPlaces, NextNearerFindsWhatAPlainWalkFinds) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coordinate(-30, 30);
    std::uniform_int_distribution<int> kind(0, 19);
    eng::GameObject* const some = reinterpret_cast<eng::GameObject*>(alignof(eng::GameObject));
    for (int run = 0; run < 300; ++run) {
        const eng::Vec2 self(coordinate(rng), coordinate(rng));
        std::vector<eng::CrowdPlace> places(static_cast<size_t>(run % 37));
        for (eng::CrowdPlace& place : places) {
            place = {coordinate(rng), coordinate(rng), some};
            switch (kind(rng)) {
                case 0:
                    place.object = nullptr;
                    break;
                case 1:
                    place.x = std::numeric_limits<float>::quiet_NaN();
                    break;
                case 2:
                    place.z = kInf;
                    break;
                case 3:
                    place = {self.x + 3, self.y, some};
                    break;  // exactly on a limit of 3
                default:
                    break;
            }
        }
        float limit = run % 5 == 0 ? 3.0f : std::uniform_real_distribution<float>(0, 40)(rng);
        const eng::CrowdPlace* p = places.data();
        const eng::CrowdPlace* end = p + places.size();
        const eng::CrowdPlace* q = p;
        // Both walks run on, taking each found place's distance as the next limit.
        while (true) {
            float d = -1;
            p = eng::CrowdPlaces::NextNearer(p, end, self, limit, eng::SquaredDistanceCut(limit),
                                             d);
            float expected = -1;
            for (; q != end; ++q) {
                expected = glm::distance(self, eng::Vec2(q->x, q->z));
                if (!(expected >= limit) && q->object) break;
            }
            ASSERT_EQ(p, q) << run;
            if (p == end) break;
            EXPECT_EQ(std::bit_cast<uint32_t>(d), std::bit_cast<uint32_t>(expected)) << run;
            limit = d;
            ++p;
            ++q;
        }
    }
}

// The copy against the objects themselves over seeded rounds of what a crowd goes through
// between two searches: moves, turns and mirrors of listed objects, moves of unlisted ones, the
// list reordered, shortened or grown, objects destroyed while listed, one taken under a parent
// and set free again. Every round the copy must read what the objects read, or be absent
// exactly while a listed object has a parent.
TEST(CrowdPlaces, CurrentReadsWhatTheObjectsRead) {
    eng::World world;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coordinate(-30, 30);
    std::vector<eng::GameObject*> pool;
    for (int i = 0; i < 40; ++i)
        pool.push_back(world.CreateObject("crowd"));
    eng::GameObject* holder = world.CreateObject("holder");
    std::vector<eng::Ref<eng::GameObject>> list(pool.begin(), pool.begin() + 20);
    eng::Ref<eng::GameObject> held;
    eng::CrowdPlaces crowd;
    auto any = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    int withParent = 0, copied = 0;
    for (int round = 0; round < 2000; ++round) {
        switch (any(9)) {
            case 0:
            case 1:
                if (eng::GameObject* o = pool[any(pool.size())])
                    o->GetTransform().SetLocalPosition({coordinate(rng), 1, coordinate(rng)});
                break;
            case 2:
                if (eng::GameObject* o = pool[any(pool.size())])
                    o->GetTransform().SetLocalEulerAngles({0, coordinate(rng), 0});
                break;
            case 3:
                if (eng::GameObject* o = pool[any(pool.size())])
                    o->GetTransform().SetLocalScale({-1, 1, 1});
                break;
            case 4:
                if (!list.empty()) std::swap(list[any(list.size())], list[any(list.size())]);
                break;
            case 5:
                if (list.size() > 1 && any(2)) {
                    list.pop_back();
                } else {
                    list.push_back(pool[any(pool.size())]);
                }
                break;
            case 6:
                if (any(20) == 0) {
                    const size_t at = any(pool.size());
                    if (pool[at]) eng::Destroy(pool[at]);
                    world.Frame(0.0f);
                    pool[at] = world.CreateObject("crowd");
                }
                break;
            case 7:
                // One object at a time under the holder, kept there for a few rounds.
                if (eng::GameObject* o = held.Get()) {
                    if (any(3) == 0) {
                        o->SetParent(nullptr, any(2) == 0);
                        held = nullptr;
                    }
                } else if (eng::GameObject* taken = pool[any(pool.size())]) {
                    taken->SetParent(holder, any(2) == 0);
                    held = taken;
                }
                break;
            default:
                holder->GetTransform().SetLocalPosition({coordinate(rng), 0, coordinate(rng)});
                break;
        }
        bool parented = false;
        for (const eng::Ref<eng::GameObject>& ref : list)
            if (ref.Get() && ref.Get()->Parent()) parented = true;
        const std::vector<eng::CrowdPlace>* places = crowd.Current(list);
        ASSERT_EQ(places == nullptr, parented) << "round " << round;
        if (parented) {
            ++withParent;
            continue;
        }
        ++copied;
        ASSERT_EQ(places->size(), list.size()) << "round " << round;
        for (size_t i = 0; i < list.size(); ++i) {
            const eng::CrowdPlace& place = (*places)[i];
            eng::GameObject* o = list[i].Get();
            ASSERT_EQ(place.object, o) << "round " << round << ", entry " << i;
            if (!o) continue;
            const eng::Vec3 p = o->GetTransform().Position();
            ASSERT_EQ(std::bit_cast<uint32_t>(place.x), std::bit_cast<uint32_t>(p.x)) << round;
            ASSERT_EQ(std::bit_cast<uint32_t>(place.z), std::bit_cast<uint32_t>(p.z)) << round;
        }
    }
    EXPECT_GT(withParent, 50);  // both ways came up often enough
    EXPECT_GT(copied, 500);
}

}  // namespace
