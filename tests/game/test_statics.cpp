// The game's statics in the registry: a played game leaves many of them changed, the tests'
// reset puts every one back (the live-enemy list too), a scene reload keeps what lives on, and
// the architecture page lists each of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/statics/statics.h"
#include "engine/time/time.h"
#include "game/core/gameplay.h"
#include "game/squad/controller.h"
#include "tests/game/play_fixture.h"

namespace {

using testing::Contains;
using testing::IsEmpty;

class StaticsTest : public game_test::PlayTest {};

TEST_F(StaticsTest, TheTestsResetPutsEveryStaticOfAPlayedGameBackToItsStart) {
    StartRun();
    Place(EnemyType::ZOMBIE, {0, 0, 6});
    Frames(30);
    const std::vector<std::string> changed = eng::Statics::NotAtStart(eng::StaticKind::Play);
    EXPECT_THAT(changed, Contains("SCR_EnemySpawner::Enemies"));
    EXPECT_THAT(changed, Contains("SCR_Gameplay::State"));
    EXPECT_THAT(changed, Contains("SCR_Pool::entries"));

    world_.reset();
    game_test::ResetGameStatics();
    EXPECT_THAT(eng::Statics::NotAtStart(eng::StaticKind::Play), IsEmpty());
    // The fixture's resource folder and store are setup: only a whole new process drops them.
    EXPECT_THAT(eng::Statics::NotAtStart(eng::StaticKind::Setup), Contains("eng::Root()::root"));

    eng::Statics::ResetAll();
    EXPECT_THAT(eng::Statics::NotAtStart(), IsEmpty());
}

TEST_F(StaticsTest, ASceneReloadKeepsWhatLivesOn) {
    StartRun();
    SCR_Controller::IsKeepCamera = false;
    eng::Time::SetTimeScale(0.5f);
    const int64_t runs = SCR_Gameplay::runs;
    ASSERT_GT(runs, 0);

    world_->LoadScene(game::kMainScene);
    Frames(2);
    EXPECT_FALSE(SCR_Controller::IsKeepCamera);
    EXPECT_EQ(eng::Time::TimeScale(), 0.5f);
    EXPECT_EQ(SCR_Gameplay::runs, runs);
    eng::Time::SetTimeScale(1);
}

TEST_F(StaticsTest, TheArchitecturePageListsEveryStatic) {
    std::ifstream in(std::string(DUSK_RESOURCES_DIR) + "/../docs/architecture.md");
    ASSERT_TRUE(in) << "no docs/architecture.md";
    std::stringstream page;
    page << in.rdbuf();
    std::vector<std::string> missing;
    for (const eng::StaticEntry& e : eng::Statics::All())
        if (page.str().find("`" + e.name + "`") == std::string::npos) missing.push_back(e.name);
    EXPECT_THAT(missing, IsEmpty()) << "the statics table of docs/architecture.md misses them; "
                                       "the whole table as the registry has it:\n"
                                    << eng::Statics::Table();
}

}  // namespace
