// The random-input run's invariant checks: quiet on a sound game, and each one naming itself
// when the game breaks it.
#include <string>

#include "app/monkey.h"
#include "core/gameplay.h"
#include "data/modules.h"
#include "data/progress.h"
#include "tests/game/play_fixture.h"

namespace {

class MonkeyTest : public game_test::PlayTest {
  protected:
    std::string Broken() {
        auto broken = app::CheckInvariants(watch_);
        return broken ? broken->substr(0, broken->find(':')) : "";
    }
    app::InvariantWatch watch_;
};

TEST_F(MonkeyTest, HoldAtTheMenuAndInARun) {
    EXPECT_EQ(Broken(), "");
    StartRun();
    PlaceEnemy({3, 0, 3});
    EXPECT_EQ(Broken(), "");
}

TEST_F(MonkeyTest, AnEmptySquadIsNamed) {
    StartRun();
    SCR_PlayerSubSpawner::Instance()->players.clear();
    EXPECT_EQ(Broken(), "squad");
}

TEST_F(MonkeyTest, EachOtherBrokenInvariantIsNamed) {
    StartRun();
    PlaceEnemy({3, 0, 3})->SetActive(false);
    EXPECT_EQ(Broken(), "enemies");
    SCR_EnemySpawner::Enemies.clear();
    PlaceEnemy({3, 0, 3})->GetComponent<SCR_Enemy>()->state = EnemyState::DIE;
    EXPECT_EQ(Broken(), "enemies");
    SCR_EnemySpawner::Enemies.clear();

    SCR_Modules::GetModule<SCR_Inventory>()->currentCoins = -1;
    EXPECT_EQ(Broken(), "coins");
    SCR_Modules::GetModule<SCR_Inventory>()->currentCoins = 0;

    SCR_Gameplay::State = GameState::DEFEAT;
    EXPECT_EQ(Broken(), "screen");
    SCR_Gameplay::State = GameState::WELCOME;
    EXPECT_EQ(Broken(), "screen");
}

// A won level keeps the play screen for the director's delay, and no longer.
TEST_F(MonkeyTest, VictoryMayShowThePlayScreenDuringTheSwitchOnly) {
    StartRun();
    SCR_Gameplay::State = GameState::VICTORY;
    SCR_UIDirector::Instance()->delayToResult = 1.0f;
    for (int frame = 0; frame < 60; ++frame) {
        EXPECT_EQ(Broken(), "") << "frame " << frame;
        Frames(1);
        SCR_Gameplay::State = GameState::VICTORY;  // however the run reacts, it stays won
    }
    // Nothing switches a state set by hand: the play screen stays past the delay.
    Seconds(0.2f);
    SCR_Gameplay::State = GameState::VICTORY;
    ASSERT_EQ(SCR_UIDirector::CurrentScreenName(), "Play");
    EXPECT_EQ(Broken(), "screen");
}

}  // namespace
