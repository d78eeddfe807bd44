// The whole loop past a run's end, in the main scene over the local advertising and analytics
// services: pacing and retries of advertisements, the continue, the reward popup, the events
// the analytics service writes, and the sound switch.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/services/local_ads.h"
#include "engine/services/local_analytics.h"
#include "engine/services/registry.h"
#include "engine/services/services_system.h"
#include "engine/store/store.h"
#include "engine/time/time.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_system.h"
#include "game/core/gameplay.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_spawner.h"
#include "game/services/ads_manager.h"
#include "game/services/facebook_manager.h"
#include "game/ui/fps_display.h"
#include "game/ui/game_menu.h"
#include "game/ui/game_setting.h"
#include "game/ui/popup_claim.h"
#include "game/ui/progress_bar.h"
#include "game/ui/result_screens.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"
#include "scene/game_scene.h"
#include "tests/game/game_test_support.h"

namespace game_test {
namespace {

constexpr float kDt = 1.0f / 60;
constexpr float kLatency = 1.0f;
constexpr float kRewardSeconds = 2.0f;

// Plays the main scene frame by frame at a fixed step, with advertising and analytics served
// locally. The fixture owns both services while the registry gets plain pointers to them, so the
// world must be gone before they are. Time moves only through Frames and the helpers built on it,
// which makes every delay below an exact count of frames.
class ResultsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::Input::Reset();
        eng::Input::SetScreenSize(540, 950);
        file_ = root_ / "data" / eng::analytics::kAnalyticsFileName;
    }
    void TearDown() override {
        world_.reset();
        ads_.reset();
        analytics_.reset();
        eng::Input::Reset();
        // The time scale is global, and a test that paused the game would otherwise freeze the
        // next one.
        eng::Time::SetTimeScale(1);
        GameTest::TearDown();
    }

    // A fresh process: new services, and the scene's first load with its first frame.
    void StartProcess(float fill = 1.0f, bool failAnalytics = false) {
        // The old world goes before the assignments below destroy the services it was using. The
        // preference store is left as it is, so a second call within a test acts as a relaunch
        // with the saved data still there.
        world_.reset();
        ResetGameStatics();
        ads_ = std::make_unique<eng::ads::LocalAdService>(
            eng::ads::LocalAdSettings{fill, kLatency, kRewardSeconds, 3});
        analytics_ = std::make_unique<eng::analytics::LocalAnalyticsService>(file_, failAnalytics);
        eng::services::Set<eng::analytics::AnalyticsService>(analytics_.get());
        eng::services::Set<eng::ads::AdService>(ads_.get());
        // Event times follow the simulated unscaled time instead of the machine's clock, so
        // measured run lengths depend on the frames stepped and not on how fast the test runs. The
        // cast is needed because seconds held as a double don't convert implicitly to the system
        // clock's ticks.
        SCR_FacebookManager::clock = [] {
            return SCR_FacebookManager::TimePoint{} +
                   std::chrono::duration_cast<std::chrono::system_clock::duration>(
                       std::chrono::duration<double>(eng::Time::UnscaledNow()));
        };
        world_ = std::make_unique<eng::World>();
        world_->System<eng::services::ServicesSystem>();
        game::RegisterScenes(*world_);
        world_->LoadSceneNow(game::kMainScene);
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            eng::Input::BeginFrame();
            world_->Frame(kDt);
        }
    }
    // Rounds to the nearest whole frame, so a float product slightly under its true value doesn't
    // lose one: 1.3 seconds is 78 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // A player's tap on a widget by name; false when it is not on screen.
    bool Tap(const char* name) {
        const auto at = eng::ui::LocateWidget(name);
        if (!at) return false;
        // Press and release fall in separate frames so the interface sees both edges of the tap. A
        // tap therefore costs two frames of game time, which the timing checks have to allow for.
        eng::Input::BeginFrame();
        eng::Input::Press(*at);
        world_->Frame(kDt);
        eng::Input::BeginFrame();
        eng::Input::Release(*at);
        world_->Frame(kDt);
        return true;
    }

    void StartRun() {
        SCR_UIDirector::ChangeState(SCR_UIDirector::PlayState());
        Frames(1);
    }
    // What the squad does when its last survivor dies.
    void Lose() {
        SCR_UIDirector::ChangeState(SCR_UIDirector::GameOverState());
        Frames(1);
    }
    // What the progress bar does a second after the filling kill.
    void Win() {
        // The gameplay state is set by hand because no kill filled the bar here; it has to read as
        // a victory before the victory screen is entered.
        SCR_Gameplay::State = GameState::VICTORY;
        SCR_UIDirector::ChangeState(SCR_UIDirector::VictoryState());
        Frames(1);
    }
    // Watches the rewarded advertisement on screen to its reward and closes it.
    void WatchRewarded() {
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(ads_->Showing());
        // The extra tenth of a second puts the close safely after the reward is earned; closing
        // earlier counts as a skip.
        Seconds(kRewardSeconds + 0.1f);
        ASSERT_TRUE(Tap("AdClose"));
        Frames(2);
    }
    int Coins() const { return SCR_Modules::GetModule<SCR_Inventory>()->currentCoins; }
    std::string Screen() const { return SCR_UIDirector::CurrentScreenName(); }

    // Reads the analytics file afresh on each call, one JSON object per line, and returns the
    // matches in the order they were written. An entry without a name compares as empty and is
    // passed over.
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> found;
        std::ifstream in(file_);
        for (std::string line; std::getline(in, line);) {
            nlohmann::json j = nlohmann::json::parse(line);
            if (j.value("name", "") == name) found.push_back(j);
        }
        return found;
    }

    std::filesystem::path file_;
    std::unique_ptr<eng::ads::LocalAdService> ads_;
    std::unique_ptr<eng::analytics::LocalAnalyticsService> analytics_;
    // Declared last so that it is destroyed first, ahead of the services above, even without
    // TearDown.
    std::unique_ptr<eng::World> world_;
};

// ---- advertising --------------------------------------------------------------------------------

TEST_F(ResultsTest, TwoNoThanksWithinThirtySecondsShowOneInterstitialAndTheSecondGoesHome) {
    StartProcess();
    StartRun();
    Seconds(kLatency);
    Lose();
    EXPECT_FALSE(eng::ui::LocateWidget("NoThanks")) << "hidden until its delay";
    Seconds(SCR_GameOver{}.noThanksDelay);
    // Scene loads are counted because going home reloads the main scene; the count tells a real
    // return from a screen that merely changed.
    const int loads = world_->SceneLoads();
    ASSERT_TRUE(Tap("NoThanks"));
    EXPECT_TRUE(ads_->Showing()) << "the first interstitial of a process shows at once";
    EXPECT_EQ(world_->SceneLoads(), loads) << "the screen waits for the interstitial";
    ASSERT_TRUE(Tap("AdClose"));
    Frames(2);
    EXPECT_EQ(world_->SceneLoads(), loads + 1);
    EXPECT_EQ(Screen(), "Menu");

    // The next one has loaded, but 30 unscaled seconds have not passed since the last.
    StartRun();
    Seconds(kLatency + 1);
    Lose();
    Seconds(2.5f);
    // Shows that an advertisement is ready, so the refusal checked next can come only from the
    // pacing and not from a missing load.
    ASSERT_TRUE(SCR_AdsManager::interstitial && SCR_AdsManager::interstitial->IsLoaded());
    EXPECT_FALSE(SCR_AdsManager::CanShowInterstitial());
    ASSERT_TRUE(Tap("NoThanks"));
    EXPECT_FALSE(ads_->Showing());
    EXPECT_EQ(world_->SceneLoads(), loads + 2) << "straight back to the menu";
}

TEST_F(ResultsTest, AFailedRewardedLoadIsRequestedAgainAfterThirtyGameSecondsOnce) {
    eng::Prefs().SetInt(SCR_AdsManager::NO_ADS, 1);  // only the rewarded advertisement loads
    // A fill rate of 0 makes the load fail once the latency has passed.
    StartProcess(0.0f);
    EXPECT_EQ(ads_->LoadsMade(), 1);
    Seconds(kLatency + 0.1f);
    EXPECT_TRUE(SCR_AdsManager::failedRewarded);
    // Paused game time holds the retry back.
    eng::Time::SetTimeScale(0);
    Seconds(10);
    eng::Time::SetTimeScale(1);
    EXPECT_EQ(ads_->LoadsMade(), 1);
    Seconds(29.5f);  // 29.6 s of game time since the failure
    EXPECT_EQ(ads_->LoadsMade(), 1);
    // 30.6 seconds of game time since the failure, just past the limit.
    Seconds(1);
    EXPECT_EQ(ads_->LoadsMade(), 2);
    // The second request fails too, after one second of latency. Its own retry would be due 30
    // seconds later, well outside this wait, so a third load here could only come from the first
    // failure being handled twice.
    Seconds(kLatency + 10);
    EXPECT_EQ(ads_->LoadsMade(), 2) << "one request per failure";
    EXPECT_EQ(ads_->LastRequest().testDevices,
              (std::vector<std::string>{SCR_AdsManager::settings.testDeviceXiaomi,
                                        SCR_AdsManager::settings.testDeviceSecond}));
}

// A failed interstitial is asked for again after 30 seconds of game time, not of the clock on
// the wall: a pause holds the retry back, however long it lasts. Once one loads, the next
// no-thanks shows it.
TEST_F(ResultsTest, AFailedInterstitialIsRequestedAgainAfterThirtyGameSecondsAndThenShows) {
    StartProcess(0.0f);
    Seconds(kLatency + 0.1f);
    ASSERT_TRUE(SCR_AdsManager::failedInterstitial);
    // Kept only to compare identity: while the manager holds this same object, no new request has
    // been made.
    const eng::ads::Ad* failed = SCR_AdsManager::interstitial.get();
    eng::Time::SetTimeScale(0);
    Seconds(40);
    eng::Time::SetTimeScale(1);
    Seconds(29.5f);  // 29.6 s of game time since the failure, 69.6 s on the wall
    EXPECT_EQ(SCR_AdsManager::interstitial.get(), failed);
    // Raised before the retry falls due, so that the new request is the one that succeeds.
    ads_->SetFillRate(1);
    Seconds(1);
    EXPECT_NE(SCR_AdsManager::interstitial.get(), failed) << "asked again";
    EXPECT_FALSE(SCR_AdsManager::failedInterstitial);
    const eng::ads::Ad* retried = SCR_AdsManager::interstitial.get();
    // Long enough for the load to finish and for another 30-second retry to show itself, had the
    // failure flag stayed set.
    Seconds(kLatency + 31);
    EXPECT_EQ(SCR_AdsManager::interstitial.get(), retried) << "one request per failure";

    StartRun();
    Lose();
    Seconds(2.5f);
    ASSERT_TRUE(Tap("NoThanks"));
    EXPECT_TRUE(ads_->Showing());
}

TEST_F(ResultsTest, NoAdsNeverRequestsAnInterstitialAndNoThanksGoesHome) {
    eng::Prefs().SetInt(SCR_AdsManager::NO_ADS, 1);
    StartProcess(0.0f);
    StartRun();
    Lose();
    // The first load fails at about 1 second, its retry goes out at about 31, and the wait ends at
    // about 32, before a third request could be due.
    Seconds(31 + kLatency);  // past a failed load's retry
    EXPECT_EQ(SCR_AdsManager::interstitial, nullptr);
    EXPECT_EQ(ads_->LoadsMade(), 2) << "the rewarded advertisement and its one retry";
    const int loads = world_->SceneLoads();
    ASSERT_TRUE(Tap("NoThanks"));
    EXPECT_EQ(world_->SceneLoads(), loads + 1);
}

TEST_F(ResultsTest, TheRewardedButtonsFollowTheAdvertisementAndInitRunsOncePerProcess) {
    StartProcess();
    const SCR_UIDirector* director = SCR_UIDirector::Instance();
    EXPECT_FALSE(director->btnContinue->interactable);
    EXPECT_FALSE(director->btnClaim->interactable);
    Seconds(kLatency);
    EXPECT_TRUE(director->btnContinue->interactable);
    EXPECT_TRUE(director->btnClaim->interactable);
    // A reloaded scene finds the advertisement ready; Init does nothing the second time.
    const int loads = ads_->LoadsMade();
    StartRun();
    Lose();
    Seconds(2.5f);
    SCR_UIDirector::ChangeState(SCR_UIDirector::MenuState());
    Frames(2);
    // The reload leaves the load count alone: the advertisement that was ready before it is still
    // the one in use.
    EXPECT_EQ(ads_->LoadsMade(), loads);
    // The director is fetched again because the reload replaced the scene, and the pointer taken
    // at the start belongs to the old one.
    EXPECT_TRUE(SCR_UIDirector::Instance()->btnContinue->interactable);
    StartRun();
    Lose();
    ASSERT_TRUE(Tap("BtnContinue"));
    EXPECT_FALSE(SCR_UIDirector::Instance()->btnContinue->interactable) << "while it shows";
}

// ---- the continue -------------------------------------------------------------------------------

TEST_F(ResultsTest, AContinueClearsTheFieldWithoutCoinsOrCreditAndResumesTheSameRun) {
    StartProcess();
    StartRun();
    Seconds(kLatency);
    // A copy of the list, since the continue may empty the spawner's own. The references let the
    // loop at the end tell a destroyed enemy from one still in the scene.
    std::vector<eng::Ref<eng::GameObject>> enemies = SCR_EnemySpawner::Enemies;
    ASSERT_FALSE(enemies.empty());
    const SCR_ProgressBar* bar = SCR_EnemySpawner::Instance()->progressBar.Get();
    ASSERT_NE(bar, nullptr);
    // The bar's target stands for the kills credited so far; enemies cleared by the continue must
    // not move it.
    const float kills = bar->target;
    const int coins = Coins();
    const int64_t runs = SCR_Gameplay::runs;

    Lose();
    EXPECT_EQ(SCR_Gameplay::State, GameState::DEFEAT);
    // Closed before the reward: nothing happens, and the screen stays.
    ASSERT_TRUE(Tap("BtnContinue"));
    ASSERT_TRUE(Tap("AdSkip"));
    Frames(2);
    EXPECT_EQ(Screen(), "GameOver");
    // The skipped advertisement is used up, so the button needs another load before it can be
    // tapped again.
    Seconds(kLatency + 0.1f);
    ASSERT_TRUE(Tap("BtnContinue"));
    WatchRewarded();

    EXPECT_EQ(SCR_Gameplay::State, GameState::PLAYING);
    EXPECT_EQ(Screen(), "Play");
    EXPECT_EQ(SCR_Gameplay::runs, runs) << "no new run";
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(bar->target, kills);
    // Enemies already destroyed give a null reference and are passed over; those that remain must
    // be dying.
    for (const auto& ref : enemies)
        if (eng::GameObject* enemy = ref.Get()) {
            if (const auto* e = enemy->GetComponent<SCR_Enemy>()) {
                EXPECT_EQ(e->state, EnemyState::DIE);
            }
        }
}

// ---- the reward popup ---------------------------------------------------------------------------

TEST_F(ResultsTest, ThePopupOffersThreeTimesTheRunsCoinsOrThirty) {
    const struct {
        std::vector<int> pickedUp;
        // With nothing picked up the offer is a flat 30; with 3 and 4 picked up it is (3 + 4) * 3
        // = 21. A small pickup can thus earn less than none at all.
        int bonus;
    } cases[] = {{{}, 30}, {{3, 4}, 21}};
    for (const auto& c : cases) {
        StartProcess();
        StartRun();
        for (int value : c.pickedUp)
            SCR_UIDirector::PlayState()->AddCoin(value);
        Seconds(kLatency);
        Win();
        // Read after the victory, so the later check measures the claimed bonus alone. It is read
        // anew for each case because the stored coins carry over from the one before.
        const int before = Coins();
        const auto* popup =
            world_->FindRoot("Canvas")->FindDeep("PopupClaim")->GetComponent<SCR_PopupClaim>();
        EXPECT_EQ(popup->coinClaimValue, c.bonus);
        EXPECT_EQ(popup->coinClaim->text, std::to_string(c.bonus));
        EXPECT_EQ(popup->coinRewardTxt->text, "100");
        EXPECT_FALSE(popup->mainVictoryUI->ActiveSelf());
        EXPECT_FALSE(eng::ui::LocateWidget("NoThanks"));
        Seconds(1.3f);
        EXPECT_TRUE(eng::ui::LocateWidget("NoThanks"));

        const int loads = world_->SceneLoads();
        ASSERT_TRUE(Tap("BtnClaim"));
        WatchRewarded();
        // Checked in the store, not the module, because the bonus has to outlive the scene reload
        // that follows the claim.
        EXPECT_EQ(eng::Prefs().GetInt(SCR_Inventory::SAVE_KEY, 0), before + c.bonus);
        EXPECT_EQ(world_->SceneLoads(), loads + 1);
        EXPECT_EQ(Screen(), "Menu");
    }
}

// ---- analytics
// ------------------------------------------------------------------------------------

TEST_F(ResultsTest, ALostContinuedThenWonRunLogsOneStartAndTwoEndsFromTheSameStart) {
    StartProcess();
    StartRun();
    Seconds(3);
    Lose();
    Seconds(kLatency);
    ASSERT_TRUE(Tap("BtnContinue"));
    WatchRewarded();
    Seconds(2);
    Win();

    EXPECT_EQ(Events("StartGame").size(), 1u);
    const auto ends = Events("EndGame");
    ASSERT_EQ(ends.size(), 2u);
    const float first = ends[0]["value"];
    const float second = ends[1]["value"];
    // The run's 3 seconds plus the frames that StartRun and Lose step around them.
    EXPECT_NEAR(first, 3 + 2 * kDt, 0.05f);
    // The second counts the game-over screen and the advertisement too.
    EXPECT_NEAR(second - first, kLatency + kRewardSeconds + 2 + 0.15f, 0.2f);
    EXPECT_EQ(ends[1]["params"]["TimeInSeconds"], ends[1]["value"]);
}

TEST_F(ResultsTest, AFailedAnalyticsStartIsLoggedOnceAndEventsStillGoOut) {
    StartProcess(1.0f, true);
    SCR_UIDirector::ChangeState(SCR_UIDirector::PlayState());
    Frames(1);
    Lose();
    SCR_UIDirector::ChangeState(SCR_UIDirector::MenuState());
    Frames(2);  // a new scene calls Init again
    int failures = 0;
    for (const eng::LogEntry& entry : eng::LogEntries())
        failures += entry.text == "Failed to Initialize the Facebook SDK" ? 1 : 0;
    EXPECT_EQ(failures, 1);
    // The failed start is not tried again when the reloaded scene calls Init, which is also why
    // the log holds a single entry.
    EXPECT_EQ(analytics_->InitializeCalls(), 1);
    EXPECT_EQ(Events("StartGame").size(), 1u);
    EXPECT_EQ(Events("EndGame").size(), 1u);

    // The service's own interface stops game time while it covers the game.
    analytics_->CoverGame(false);
    Frames(1);
    // CoverGame's argument says whether the game is visible: false stops game time, true lets it
    // run again.
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
    analytics_->CoverGame(true);
    Frames(1);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
}

// ---- sound and the frame-rate display ----------------------------------------------------------

TEST_F(ResultsTest, TheSoundSwitchIsStoredAndTheNextStartKeepsIt) {
    StartProcess();
    Frames(10);
    EXPECT_TRUE(SCR_SoundManager::IsEnable());
    EXPECT_GT(eng::audio::Mixer::Get().LastPeak(), 0.0f) << "the tune plays";
    SCR_UIDirector::MenuState()->GoSetting();
    auto* toggle = SCR_UIDirector::MenuState()->settingState->soundToggle.Get();
    EXPECT_TRUE(toggle->IsOn());
    toggle->SetIsOn(false);
    Frames(2);
    // The default of 1 differs from the expected 0, so a switch that stored nothing would fail
    // here.
    EXPECT_EQ(eng::Prefs().GetInt(SCR_SoundManager::SAVE_KEY, 1), 0);
    EXPECT_EQ(eng::audio::Mixer::Get().LastPeak(), 0.0f);

    // A reload keeps the one manager and its source.
    const SCR_SoundManager* manager = SCR_SoundManager::Instance();
    SCR_UIDirector::ChangeState(SCR_UIDirector::PlayState());
    Frames(1);
    Lose();
    SCR_UIDirector::ChangeState(SCR_UIDirector::MenuState());
    Frames(2);
    // The same address after a reload shows that the manager outlives its scene instead of being
    // built again with a second tune.
    EXPECT_EQ(SCR_SoundManager::Instance(), manager);

    // The relaunch starts with fresh statics, so the sound can be off only because the stored
    // switch was read.
    StartProcess();
    Frames(5);
    EXPECT_FALSE(SCR_SoundManager::IsEnable());
    EXPECT_EQ(eng::audio::Mixer::Get().LastPeak(), 0.0f);
    SCR_UIDirector::MenuState()->GoSetting();
    EXPECT_FALSE(SCR_UIDirector::MenuState()->settingState->soundToggle->IsOn());
}

TEST_F(ResultsTest, TheFrameRateDisplayAveragesUnscaledTimeAndScalesWithTheScreen) {
    StartProcess();
    auto* fps = world_->CreateObject("FPS")->AddComponent<SCR_FPSDisplay>();
    // With game time stopped, a display that measured scaled time would have nothing to average.
    eng::Time::SetTimeScale(0);
    Seconds(5);
    // One frame lasts 1000 / 60 = 16.67 ms, shown to one decimal.
    EXPECT_EQ(fps->Text(), "16.7 ms (60 fps)");
    // A front end standing still (hidden page, minimised window) runs frames of no time.
    for (int i = 0; i < 300; ++i)
        world_->Frame(0);
    // Had the 300 empty frames entered the average, it would have sunk towards 0 ms and the rate
    // would have soared.
    EXPECT_EQ(fps->Text(), "16.7 ms (60 fps)");
    EXPECT_EQ(SCR_FPSDisplay::FontSize(1920), 38);
}

}  // namespace
}  // namespace game_test
