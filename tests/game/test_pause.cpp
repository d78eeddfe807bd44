// Pausing a run, leaving it for the menu, and the back key, in the main scene driven frame by
// frame as a player would: taps on the pause button and the panel, the Escape key, the window
// losing focus, and the analytics service's interface covering the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/services/local_analytics.h"
#include "engine/services/registry.h"
#include "engine/services/services_system.h"
#include "engine/store/store.h"
#include "engine/time/time.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_event.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_spawner.h"
#include "game/services/facebook_manager.h"
#include "game/squad/player.h"
#include "game/ui/character_shop.h"
#include "game/ui/game_menu.h"
#include "game/ui/game_pause.h"
#include "game/ui/game_setting.h"
#include "game/ui/result_screens.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"
#include "scene/game_scene.h"
#include "tests/game/screens_fixture.h"

namespace game_test {
namespace {

// Live enemies: the spawner's list and every switched-on pooled copy that is an enemy.
int EnemiesOnTheField() {
    int active = 0;
    for (const PoolEntry& entry : SCR_Pool::Entries())
        for (const auto& ref : entry.list)
            if (const eng::GameObject* o = ref.Get();
                o && o->ActiveInHierarchy() && o->GetComponent<SCR_Enemy>())
                ++active;
    return active + static_cast<int>(SCR_EnemySpawner::Enemies.size());
}

class PauseTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        eng::Application::Reset();
        Reload();
    }
    void TearDown() override {
        world_.reset();
        analytics_.reset();
        eng::Application::Reset();
        eng::Time::SetTimeScale(1);
        ScreensTest::TearDown();
    }

    // A fresh scene with the local analytics service, whose lines tell which runs ended.
    void Reload() {
        world_.reset();
        ResetGameStatics();
        analytics_ = std::make_unique<eng::analytics::LocalAnalyticsService>(AnalyticsFile());
        eng::services::Set<eng::analytics::AnalyticsService>(analytics_.get());
        world_ = std::make_unique<eng::World>();
        world_->System<eng::services::ServicesSystem>();
        game::RegisterScenes(*world_);
        world_->LoadSceneNow(game::kMainScene);
        Frames(1);
    }
    std::filesystem::path AnalyticsFile() const { return root_ / "analytics.jsonl"; }
    int AnalyticsEvents(const std::string& name) const {
        std::ifstream in(AnalyticsFile());
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.find("\"name\":\"" + name + "\"") != std::string::npos ? 1 : 0;
        return n;
    }

    // A finger's tap on a widget by name; false when no press would find it.
    bool Tap(const char* name) {
        const auto at = eng::ui::LocateWidget(name);
        if (!at) return false;
        Press(*at);
        Release(*at);
        return true;
    }
    void Escape() {
        eng::Input::BeginFrame();
        eng::Input::PressKey(eng::Key::Escape);
        world_->Frame(kDt);
    }
    void StartRun() {
        SCR_UIDirector::ChangeState(SCR_UIDirector::PlayState());
        Frames(60);  // the display has faded in
    }

    SCR_UIPlay& Play() const { return *SCR_UIDirector::PlayState(); }
    SCR_GamePause& Panel() const { return *Play().pausePanel.Get(); }
    bool Paused() const { return Play().IsPaused(); }
    std::string Screen() const { return SCR_UIDirector::CurrentScreenName(); }

    std::unique_ptr<eng::analytics::LocalAnalyticsService> analytics_;
};

TEST_F(PauseTest, ThePauseButtonStopsTheRunUntilResumeAndIsOfferedOnlyWhilePlaying) {
    EXPECT_FALSE(eng::ui::LocateWidget("BtnPause")) << "not on the menu";
    StartRun();
    Drag({270, 300}, {270, 400}, 10);  // the squad walks up the screen
    ASSERT_TRUE(Tap("BtnPause"));
    EXPECT_TRUE(Paused());
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(eng::ui::LocateWidget("BtnPause")) << "the panel covers it";

    // Game time stands still: the squad stops where it walked, nothing is spawned, the clock
    // keeps its time.
    const eng::GameObject* leader = SCR_Player::Instance()->GetGameObject();
    const eng::Vec3 before = leader->GetTransform().Position();
    const double clock = eng::Time::Now();
    const size_t enemies = SCR_EnemySpawner::Enemies.size();
    Frames(300);
    EXPECT_EQ(leader->GetTransform().Position(), before);
    EXPECT_EQ(eng::Time::Now(), clock);
    EXPECT_EQ(SCR_EnemySpawner::Enemies.size(), enemies);

    ASSERT_TRUE(Tap("BtnResume"));
    EXPECT_FALSE(Paused());
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
    Frames(30);
    EXPECT_GT(leader->GetTransform().Position().z, before.z + 1) << "walks on up the screen";
    EXPECT_TRUE(eng::ui::LocateWidget("BtnPause"));

    // The kill that fills the bar ends the offer, a second before the victory screen shows.
    SCR_Gameplay::State = GameState::VICTORY;
    Frames(1);
    EXPECT_FALSE(eng::ui::LocateWidget("BtnPause"));
    Escape();
    EXPECT_FALSE(Paused());
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
}

TEST_F(PauseTest, MenuLeavesTheRunKeepingItsCoinsWithoutADefeatOrAnEnd) {
    StartRun();
    Play().AddCoin(7);
    const int loads = world_->SceneLoads();
    ASSERT_TRUE(Tap("BtnPause"));
    // What the game looks like when the reloaded scene's menu resets the run.
    int enemiesAtMenu = -1;
    float scaleAtMenu = -1;
    SCR_GameEvent::ResetAP.Add(nullptr, [&] {
        enemiesAtMenu = EnemiesOnTheField();
        scaleAtMenu = eng::Time::TimeScale();
    });
    ASSERT_TRUE(Tap("BtnMenu"));
    EXPECT_EQ(world_->SceneLoads(), loads + 1);
    Frames(1);  // the reloaded scene's first frame shows the menu
    EXPECT_EQ(enemiesAtMenu, 0) << "no enemy placed before the menu's Menu()";
    EXPECT_EQ(scaleAtMenu, 1.0f);

    Frames(120);
    EXPECT_EQ(Screen(), "Menu");
    EXPECT_EQ(SCR_Gameplay::State, GameState::WELCOME);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
    EXPECT_EQ(EnemiesOnTheField(), 0);
    EXPECT_GT(eng::Time::Now(), 1.0) << "the menu's clock runs";
    EXPECT_FALSE(Paused());
    EXPECT_EQ(SCR_Modules::GetModule<SCR_Inventory>()->currentCoins, 7);
    EXPECT_EQ(SCR_Gameplay::defeats, 0);
    EXPECT_EQ(AnalyticsEvents("StartGame"), 1);
    EXPECT_EQ(AnalyticsEvents("EndGame"), 0);

    // The next run starts as any other.
    SCR_UIDirector::ChangeState(SCR_UIDirector::PlayState());
    Frames(2);
    EXPECT_EQ(SCR_Gameplay::State, GameState::PLAYING);
    EXPECT_EQ(Play().ingameCoin, 0);
}

TEST_F(PauseTest, TheBackKeyPausesAndResumesARunAndClosesWhatIsOpenOnTheMenu) {
    StartRun();
    Escape();
    EXPECT_TRUE(Paused());
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
    Escape();
    EXPECT_FALSE(Paused());
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
    EXPECT_EQ(SCR_Gameplay::State, GameState::PLAYING);
    EXPECT_FALSE(eng::Application::QuitRequested());

    // On the menu: settings first (they lie over the shop), then the shop, then the program.
    Reload();
    eng::Application::SetCanQuit(true);
    SCR_GameMenu& menu = *SCR_UIDirector::MenuState();
    menu.GoCharacterShop();
    menu.GoSetting();
    Frames(10);
    ASSERT_TRUE(SCR_CharacterShop::instance->IsOn);
    Escape();
    EXPECT_FALSE(menu.settingState->IsShow());
    EXPECT_TRUE(SCR_CharacterShop::instance->IsOn);
    Escape();
    EXPECT_FALSE(SCR_CharacterShop::instance->IsOn);
    EXPECT_FALSE(eng::Application::QuitRequested());
    Escape();
    EXPECT_TRUE(eng::Application::QuitRequested());
    EXPECT_EQ(Screen(), "Menu");
}

TEST_F(PauseTest, TheBackKeyDoesNothingOnResultScreensNorQuitsWhereTheProgramCannotClose) {
    struct Case {
        const char* name;
        std::function<void()> lead;
        std::string screen;
    };
    const std::vector<Case> cases{
        {"game over",
         [this] {
             StartRun();
             SCR_UIDirector::ChangeState(SCR_UIDirector::GameOverState());
         },
         "GameOver"},
        {"victory",
         [this] {
             StartRun();
             SCR_Gameplay::State = GameState::VICTORY;
             SCR_UIDirector::ChangeState(SCR_UIDirector::VictoryState());
         },
         "Victory"},
        {"menu in a browser", [] {}, "Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        eng::Application::SetCanQuit(c.screen != "Menu");
        c.lead();
        Frames(2);
        const GameState state = SCR_Gameplay::State;
        const int loads = world_->SceneLoads();
        Escape();
        Frames(2);
        EXPECT_EQ(Screen(), c.screen);
        EXPECT_EQ(SCR_Gameplay::State, state);
        EXPECT_EQ(world_->SceneLoads(), loads);
        EXPECT_FALSE(Paused());
        EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
        EXPECT_FALSE(eng::Application::QuitRequested());
    }
}

TEST_F(PauseTest, LosingFocusPausesARunAndComingBackShowsThePanel) {
    // Away from the menu: nothing to pause.
    eng::Input::SetFocused(false);
    Frames(3);
    eng::Input::SetFocused(true);
    Frames(1);
    EXPECT_FALSE(Panel().IsShow());
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);

    StartRun();
    eng::Input::SetFocused(false);
    Frames(1);
    EXPECT_TRUE(Paused());
    const double clock = eng::Time::Now();
    Frames(100);
    eng::Input::SetFocused(true);
    Frames(100);
    EXPECT_TRUE(Paused()) << "the run waits for the player";
    EXPECT_EQ(eng::Time::Now(), clock);
    ASSERT_TRUE(Tap("BtnResume"));
    Frames(1);
    EXPECT_GT(eng::Time::Now(), clock);
}

TEST_F(PauseTest, TheAnalyticsInterfaceUncoveringThePausedGameLeavesItPaused) {
    StartRun();
    Escape();
    analytics_->CoverGame(false);
    Frames(2);
    const double clock = eng::Time::Now();
    analytics_->CoverGame(true);  // its callback lets time run again ...
    Frames(1);
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f) << "... and the panel stops it in the same frame";
    Frames(30);
    EXPECT_EQ(eng::Time::Now(), clock);
    EXPECT_TRUE(Paused());

    // Without the panel the callback alone decides, as before.
    Escape();
    analytics_->CoverGame(false);
    Frames(1);
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
    analytics_->CoverGame(true);
    Frames(1);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Paused());
}

TEST_F(PauseTest, ThePanelsSoundSwitchIsTheSettingsSwitch) {
    StartRun();
    Escape();
    ASSERT_TRUE(Panel().soundToggle->IsOn());
    EXPECT_FALSE(Panel().soundToggle->offGraphic->Enabled()) << "no cross while the sound is on";
    ASSERT_TRUE(Tap("PauseSoundToggle"));
    EXPECT_FALSE(SCR_SoundManager::IsEnable());
    EXPECT_EQ(eng::Prefs().GetInt(SCR_SoundManager::SAVE_KEY, 1), 0);
    EXPECT_TRUE(Panel().soundToggle->offGraphic->Enabled());
    EXPECT_FALSE(Panel().soundToggle->checkmark->Enabled());
    EXPECT_TRUE(Paused()) << "switching sound does not resume";

    ASSERT_TRUE(Tap("BtnMenu"));
    Frames(2);
    SCR_GameMenu& menu = *SCR_UIDirector::MenuState();
    menu.GoSetting();
    EXPECT_FALSE(menu.settingState->soundToggle->IsOn());
    // And back the other way: the settings switch shows in the next pause.
    menu.settingState->soundToggle->SetIsOn(true);
    menu.settingState->Hide();
    StartRun();
    Escape();
    EXPECT_TRUE(Panel().soundToggle->IsOn());
    EXPECT_FALSE(Panel().soundToggle->offGraphic->Enabled());
}

}  // namespace
}  // namespace game_test
