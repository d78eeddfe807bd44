// The screen director and its screens: the menu at scene start, the play screen's run start,
// label and counter, the result screens, and the way back to the menu through a reload.
#include <gtest/gtest.h>

#include "engine/store/store.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/ui/game_menu.h"
#include "game/ui/game_setting.h"
#include "game/ui/result_screens.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"
#include "tests/game/screens_fixture.h"

namespace {

using game_test::ScreensTest;

// Drives the screen director through a real scene and checks what each switch leaves behind: the
// screen shown, the game state, the run count and the coins. The accessors look the director and
// the play screen up on every call, so they still find the current objects after a test loads the
// scene again. Some switches act at once, while others wait for a delay or a scene load, so the
// tests step frames by hand between an action and its check.
class DirectorTest : public ScreensTest {
  protected:
    SCR_UIDirector& Director() const { return *SCR_UIDirector::Instance(); }
    SCR_UIPlay& Play() const { return *SCR_UIDirector::PlayState(); }
    void StartRun() { SCR_UIDirector::ChangeState(SCR_UIDirector::PlayState()); }
};

TEST_F(DirectorTest, SceneStartsOnTheMenuWithOnlyItShownAndTheRewardedButtonsOff) {
    EXPECT_EQ(SCR_UIDirector::CurrentScreenName(), "Menu");
    EXPECT_EQ(SCR_Gameplay::State, GameState::WELCOME);
    EXPECT_FALSE(Play().IsShow());
    EXPECT_FALSE(SCR_UIDirector::VictoryState()->IsShow());
    EXPECT_FALSE(SCR_UIDirector::GameOverState()->IsShow());
    EXPECT_FALSE(Director().btnContinue->interactable);
    EXPECT_FALSE(Director().btnClaim->interactable);
    Director().EnableRewardedButtons();
    EXPECT_TRUE(Director().btnContinue->interactable);
}

TEST_F(DirectorTest, ThePlayScreenStartsTheRunAndFadesItsDisplayIn) {
    // Stored before the scene is loaded again, so that the new scene finds level 7 and the label
    // reads "Level 7".
    eng::Prefs().SetInt(SCR_LevelManager::SAVE_LEVEL, 7);
    LoadScene();
    StartRun();
    EXPECT_EQ(SCR_Gameplay::State, GameState::PLAYING);
    EXPECT_EQ(Play().levelDisplay->text, "Level 7");
    EXPECT_FLOAT_EQ(Play().canvasGroup->alpha, 0.0f);
    Frames(30);  // invisible for half a second
    EXPECT_FLOAT_EQ(Play().canvasGroup->alpha, 0.0f);
    // Fifty frames in all, about 0.83 s at 60 a second, so the fade itself has at most 20 frames
    // to reach full alpha.
    Frames(20);
    EXPECT_FLOAT_EQ(Play().canvasGroup->alpha, 1.0f);
    // The menu leaves a moment later, at the end of its leave animation.
    EXPECT_FALSE(SCR_UIDirector::MenuState()->IsShow());
    // Starting again while playing does nothing.
    SCR_UIDirector::MenuState()->GamePlay();
    EXPECT_EQ(SCR_Gameplay::runs, 1);
}

TEST_F(DirectorTest, TheCoinCounterClimbsACoinAFrameAndNeverDown) {
    StartRun();
    Play().AddCoin(3);
    EXPECT_EQ(Play().ingameCoin, 3);
    // The new total is stored at once, while the label still reads 0 and has yet to catch up.
    EXPECT_EQ(eng::Prefs().GetInt(SCR_Inventory::SAVE_KEY, -1), 3);
    EXPECT_EQ(Play().coinText->text, "0");
    Frames(1);
    EXPECT_EQ(Play().coinText->text, "1");
    // Two of these five frames bring the label from 1 to 3; the other three show that it stops at
    // the total.
    Frames(5);
    EXPECT_EQ(Play().coinText->text, "3");
    Play().coinText->text.assign(1, '9');  // shown above the total
    Frames(2);
    EXPECT_EQ(Play().coinText->text, "9");
}

TEST_F(DirectorTest, AContinueShowsThePlayScreenAgainWithoutANewRun) {
    StartRun();
    Play().AddCoin(5);
    SCR_UIDirector::ChangeState(SCR_UIDirector::GameOverState());
    EXPECT_EQ(SCR_Gameplay::State, GameState::DEFEAT);
    EXPECT_FALSE(Play().IsShow());
    Director().Continue();
    EXPECT_EQ(SCR_Gameplay::State, GameState::PLAYING);
    EXPECT_EQ(SCR_Gameplay::runs, 1);
    EXPECT_EQ(Play().ingameCoin, 5);
    EXPECT_EQ(SCR_UIDirector::CurrentScreenName(), "Play");
}

TEST_F(DirectorTest, ResultSwitchesWaitAndCheckTheStateAtBothEnds) {
    StartRun();
    Director().GameOver();  // PLAYING: scheduled, but the state is still PLAYING when it runs
    // One frame more than a second at 60 a second, so the scheduled switch has had its turn before
    // the screen is checked.
    Frames(61);
    EXPECT_EQ(SCR_UIDirector::CurrentScreenName(), "Play");
    Director().GameOver();
    // Set only after the call: GameOver schedules from PLAYING, and the switch goes through only
    // if the state is DEFEAT when the delay ends.
    SCR_Gameplay::State = GameState::DEFEAT;
    Frames(61);
    EXPECT_EQ(SCR_UIDirector::CurrentScreenName(), "GameOver");

    SCR_Gameplay::State = GameState::VICTORY;
    Director().Victory();  // already VICTORY: nothing is scheduled
    Frames(61);
    EXPECT_EQ(SCR_UIDirector::CurrentScreenName(), "GameOver");
}

TEST_F(DirectorTest, BackToTheMenuReloadsTheSceneAfterFlushingThePool) {
    StartRun();
    SCR_UIDirector::ChangeState(SCR_UIDirector::VictoryState());
    EXPECT_EQ(SCR_Gameplay::State, GameState::VICTORY);
    eng::Prefab thing{"thing", nullptr};
    // Leaves at least one entry in the pool, so the check for an empty pool cannot pass just
    // because nothing was pooled.
    SCR_Pool::GetFreeObject(thing);
    const int loads = world_->SceneLoads();
    SCR_UIDirector::ChangeState(SCR_UIDirector::MenuState());
    // Checked before any frame runs: the flush happens inside ChangeState, while the reload comes
    // in the frames that follow.
    EXPECT_TRUE(SCR_Pool::Entries().empty());
    EXPECT_EQ(SCR_UIDirector::CurrentScreenName(), "Victory");  // nothing hidden or shown
    Frames(2);
    EXPECT_EQ(world_->SceneLoads(), loads + 1);
    EXPECT_EQ(SCR_UIDirector::CurrentScreenName(), "Menu");
    EXPECT_EQ(SCR_Gameplay::State, GameState::WELCOME);
}

TEST_F(DirectorTest, SettingsOpenOverTheMenuAndCloseWithIt) {
    SCR_GameMenu* menu = SCR_UIDirector::MenuState();
    menu->GoSetting();
    EXPECT_TRUE(menu->settingState->IsShow());
    EXPECT_TRUE(menu->settingState->soundToggle->IsOn());
    StartRun();
    EXPECT_FALSE(menu->settingState->IsShow());
}

}  // namespace
