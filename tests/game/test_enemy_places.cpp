// The guns' nearest-enemy walk over the flat copy of the enemies' places, four at a time, against
// the plain walk it stands for.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/math.h"
#include "game/enemies/enemy_places.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The four-at-a-time walk against the plain one, glm's distance at every place, over seeded
// crowds: odd lengths, places without objects, NaN and infinite places, ties on the limit.
TEST(EnemyPlacesTest, NextNearerFindsWhatAPlainWalkFinds) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coordinate(-30, 30);
    std::uniform_int_distribution<int> kind(0, 19);
    eng::GameObject* const some = reinterpret_cast<eng::GameObject*>(alignof(eng::GameObject));
    for (int run = 0; run < 300; ++run) {
        const eng::Vec2 self(coordinate(rng), coordinate(rng));
        std::vector<EnemyPlace> places(static_cast<size_t>(run % 37));
        for (EnemyPlace& place : places) {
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
        const EnemyPlace* p = places.data();
        const EnemyPlace* end = p + places.size();
        const EnemyPlace* q = p;
        // Both walks run on, taking each found place's distance as the next limit.
        while (true) {
            float d = -1;
            p = NextNearer(p, end, self, limit, eng::SquaredDistanceCut(limit), d);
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

}  // namespace
