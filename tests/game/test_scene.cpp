// The game's scene: the game flow wakes first and the run report reads the game's state.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/store/store.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"
#include "scene/game_scene.h"
#include "tests/game/game_test_support.h"

namespace {

class SceneTest : public game_test::GameTest {};

TEST_F(SceneTest, MainSceneRunsTheGameCoreAndFillsTheReport) {
    eng::Prefs().SetInt("savelevel", 4);
    eng::Prefs().SetInt("SAVE_COINS", 250);
    eng::World world;
    game::RegisterScenes(world);
    world.LoadSceneNow(game::kMainScene);
    ASSERT_NE(SCR_Gameplay::instance.Get(), nullptr);
    EXPECT_GT(SCR_Gameplay::SCREEN_HEIGHT, 0);
    EXPECT_TRUE(SCR_Modules::HasModule<SCR_Inventory>());
    // The director shows the menu before the first frame; the play screen starts the run.
    world.Frame(1.0f / 60);
    nlohmann::json atMenu;
    game::FillReport(atMenu);
    EXPECT_EQ(atMenu["screen"], "Menu");
    EXPECT_EQ(atMenu["state"], "WELCOME");
    SCR_UIDirector::ChangeState(SCR_UIDirector::PlayState());
    SCR_Modules::GetModule<SCR_Inventory>()->ChangeCoin(-50);
    for (int i = 0; i < 10; ++i)
        world.Frame(1.0f / 60);

    nlohmann::json report;
    game::FillReport(report);
    EXPECT_EQ(report["state"], "PLAYING");
    EXPECT_EQ(report["screen"], "Play");
    EXPECT_EQ(report["level"], 4);
    EXPECT_EQ(report["coins"], 200);
    EXPECT_EQ(report["runs"], 1);
    EXPECT_EQ(report["victories"], 0);
    EXPECT_EQ(report["defeats"], 0);
    EXPECT_TRUE(eng::LogErrors().empty());

    // Going back to the menu reloads the scene; the pool is flushed on the way.
    eng::Prefab thing{"thing", nullptr};
    SCR_Pool::GetFreeObject(thing);
    world.LoadScene(game::kMainScene);
    world.Frame(1.0f / 60);
    // The new scene makes entries of its own (its first survivor), but the old ones are gone.
    for (const PoolEntry& entry : SCR_Pool::Entries())
        EXPECT_NE(entry.templateObject, &thing);
    EXPECT_NE(SCR_Gameplay::instance.Get(), nullptr);
}

}  // namespace
