// The random-input run's invariant checks: quiet on a sound game, and each one naming itself
// when the game breaks it.
#include <string>

#include "app/monkey.h"
#include "engine/store/store.h"
#include "engine/time/time.h"
#include "game/core/gameplay.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/ui/progress_bar.h"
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

// A won level keeps the play screen for the filled bar's delay, and no longer.
TEST_F(MonkeyTest, VictoryMayShowThePlayScreenDuringTheSwitchOnly) {
    StartRun();
    SCR_Gameplay::State = GameState::VICTORY;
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

// The switch waits on the game clock: a game paused (or covered) right after the filling kill
// stays on the play screen as long as the pause lasts, and that is no broken rule.
TEST_F(MonkeyTest, APauseAfterTheWinHoldsThePlayScreenWithoutBreakingTheRules) {
    StartRun();
    SCR_ProgressBar* bar = SCR_EnemySpawner::Instance()->progressBar.Get();
    ASSERT_NE(bar, nullptr);
    bar->Spawn(1);
    bar->Pass(1);
    ASSERT_EQ(SCR_Gameplay::State, GameState::VICTORY);
    eng::Time::SetTimeScale(0);
    for (int frame = 0; frame < 180; ++frame) {
        Frames(1);
        ASSERT_EQ(Broken(), "") << "paused frame " << frame;
    }
    EXPECT_EQ(SCR_UIDirector::CurrentScreenName(), "Play");
    eng::Time::SetTimeScale(1);
    for (int frame = 0; frame < 70; ++frame) {
        Frames(1);
        ASSERT_EQ(Broken(), "") << "frame " << frame;
    }
    EXPECT_EQ(SCR_UIDirector::CurrentScreenName(), "Victory");
}

// Designer data may give a kind no hit points (a full health of 0 or less, or no section): such
// an enemy is listed and walks until its first hit. Any other listed enemy without hit points
// is a fault.
TEST_F(MonkeyTest, AListedEnemyIsOutOfHitPointsOnlyWhenItsDataGaveItNone) {
    StartRun();
    const struct {
        int health, maxHealth;
        bool holds;
    } cases[] = {{3, 3, true},  {1, 3, true},   {0, 0, true},  {-3, -3, true},
                 {0, 3, false}, {-1, 0, false}, {0, -2, false}};
    for (const auto& c : cases) {
        auto* enemy = PlaceEnemy({3, 0, 3})->GetComponent<SCR_Enemy>();
        enemy->maxHealth = c.maxHealth;
        enemy->health = c.health;
        EXPECT_EQ(Broken(), c.holds ? "" : "enemies") << c.health << " of " << c.maxHealth;
        SCR_EnemySpawner::Enemies.clear();
    }
}

// A negative count written into the store by something else reads as 0 at the next load, so
// the balance never stands below 0; one held or stored below 0 is a fault.
TEST_F(MonkeyTest, TheBalanceIsNeverNegative) {
    eng::Prefs().SetInt(SCR_Inventory::SAVE_KEY, -40);
    world_->LoadScene(game::kMainScene);  // the new scene's modules read it
    Frames(2);
    auto inventory = SCR_Modules::GetModule<SCR_Inventory>();
    ASSERT_EQ(inventory->currentCoins, 0);
    EXPECT_EQ(Broken(), "");
    eng::Prefs().SetInt(SCR_Inventory::SAVE_KEY, -3);
    EXPECT_EQ(Broken(), "coins");
    eng::Prefs().SetInt(SCR_Inventory::SAVE_KEY, 0);
    inventory->currentCoins = -1;
    EXPECT_EQ(Broken(), "coins");
}

}  // namespace
