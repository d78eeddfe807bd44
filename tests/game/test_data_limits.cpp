// Data files at the limits of what they can hold: inputs the fuzz targets found, kept as cases
// here so that the sanitizer build catches them coming back.
#include <gtest/gtest.h>

#include <climits>

#include "engine/json/json.h"
#include "game/data/difficult_manager.h"
#include "game/enemies/enemy_spawner.h"

namespace {

SCR_Difficult Row(const char* json) {
    return SCR_Difficult(eng::JsonNode::Parse(json));
}

// The kind draw sums the four weights; weights at the ends of the int range must neither
// overflow the sum nor pick a kind the row does not reach.
TEST(DataLimits, KindDrawWithWeightsAtTheEndsOfTheIntRange) {
    struct Case {
        const char* row;
        int draw;
        EnemyType expected;
    };
    const Case cases[] = {
        {R"({"percentZombie": -2147483648, "percentZombieIdle": -5})", 0, EnemyType::RANDOMLY},
        {R"({"percentZombie": -1e12, "percentZombieIdle": -1e12, "percentZombieRun": -1e12,
             "percentDuck": -1e12})",
         100, EnemyType::RANDOMLY},
        {R"({"percentZombie": 2147483647, "percentZombieIdle": 2147483647})", 100,
         EnemyType::ZOMBIE},
        {R"({"percentZombie": -2147483648, "percentZombieIdle": 2147483647,
             "percentZombieRun": 2147483647})",
         50, EnemyType::ZOMBIE_DOG},
    };
    for (const Case& c : cases) {
        const SCR_Difficult row = Row(c.row);
        EXPECT_EQ(SCR_EnemySpawner::TypeForDraw(row, c.draw), c.expected) << c.row;
    }
}

}  // namespace
