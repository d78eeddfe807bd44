// The game flow: creation and the services' start, the visible extents, the spawn geometry
// around the leader, and the order of the five transitions on the game's own scene.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/input/input.h"
#include "engine/random/random.h"
#include "engine/services/ads.h"
#include "engine/services/analytics.h"
#include "engine/services/registry.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "game/core/camera.h"
#include "game/core/game_event.h"
#include "game/core/gameplay.h"
#include "game/data/difficult_manager.h"
#include "game/data/modules.h"
#include "game/enemies/enemy_spawner.h"
#include "game/services/ads_manager.h"
#include "game/services/facebook_manager.h"
#include "game/squad/player.h"
#include "game/squad/player_sub_spawner.h"
#include "game/ui/character_item.h"
#include "game/ui/character_shop.h"
#include "game/world/camera_controller.h"
#include "game/world/car_decoration.h"
#include "tests/game/game_test_support.h"
#include "tests/game/play_fixture.h"

namespace {

using game_test::kFrame;

// What the flow asks of the advertising and analytics layers, in the order it asks.
std::vector<std::string> g_calls;

struct StubAd : eng::ads::Ad {
    eng::ads::AdFormat format;
    std::string unit;
    StubAd(eng::ads::AdFormat f, std::string u) : format(f), unit(std::move(u)) {}
    eng::ads::AdFormat Format() const override { return format; }
    const std::string& UnitId() const override { return unit; }
    void Load(const eng::ads::AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Release() override {}
};

struct RecordingAds : eng::ads::AdService {
    void Initialize(std::function<void()>) override { g_calls.push_back("ads.Initialize"); }
    std::shared_ptr<eng::ads::Ad> Create(eng::ads::AdFormat format,
                                         const std::string& unitId) override {
        g_calls.push_back(format == eng::ads::AdFormat::Interstitial ? "ads.Interstitial"
                                                                     : "ads.Rewarded");
        return std::make_shared<StubAd>(format, unitId);
    }
    bool Showing() const override { return false; }
};

// Logs the analytics events; `probe` tells what the field looks like at each of them.
struct RecordingAnalytics : eng::analytics::AnalyticsService {
    std::function<std::string()> probe;
    bool IsInitialized() const override { return false; }
    void Initialize(std::function<void()>, std::function<void(bool)>) override {
        g_calls.push_back("analytics.Initialize");
    }
    void ActivateApp() override {}
    void LogEvent(const std::string& name, std::optional<float>, const Params&) override {
        g_calls.push_back(name + (probe ? " " + probe() : ""));
    }
};

class GameplayTest : public game_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        g_calls.clear();
        eng::Input::SetScreenSize(540, 960);
        eng::services::Set<eng::ads::AdService>(&ads_);
        eng::services::Set<eng::analytics::AnalyticsService>(&analytics_);
        world_ = std::make_unique<eng::World>();
    }
    void TearDown() override {
        world_.reset();
        GameTest::TearDown();
    }

    // The flow object first, then the camera, as the game's scene does.
    SCR_Gameplay* BuildScene(float cameraSize = 5, eng::Vec3 cameraAt = {0, 20, 0}) {
        // Registered once and built again by every reload, as the game's scene is.
        world_->RegisterScene("test", [this, cameraSize, cameraAt](eng::World& w) {
            flow_ = w.CreateObject("flow")->AddComponent<SCR_Gameplay>();
            eng::GameObject* cam = w.CreateObject("cam");
            cam->AddComponent<SCR_Camera>()->orthographicSize = cameraSize;
            cam->GetTransform().SetLocalPosition(cameraAt);
            flow_->camObject = cam;
            if (withLinks_) Link(w, *flow_);
            reader_ = w.CreateObject("play screen")->AddComponent<ModuleReader>();
        });
        world_->LoadSceneNow("test");
        return flow_;
    }

    // A squad of one leader and a shop whose row is one plain item per character.
    void Link(eng::World& w, SCR_Gameplay& flow) {
        squad_ = w.CreateObject("squad")->AddComponent<SCR_PlayerSubSpawner>();
        leader_ = w.CreateObject("leader")->AddComponent<SCR_Player>();
        squad_->players = {leader_};
        shop_ = w.CreateObject("shop")->AddComponent<SCR_CharacterShop>();
        shop_->itemTemplate = &itemTemplate_;
        flow.shop = shop_;
    }

    // The play screen fetches a data module in its own creation step.
    struct ModuleReader : eng::Component {
        bool sawDifficulty = false;
        void Awake() { sawDifficulty = SCR_Modules::GetModule<SCR_DifficultManager>() != nullptr; }
    };

    std::unique_ptr<eng::World> world_;
    bool withLinks_ = true;
    eng::Prefab itemTemplate_{"item",
                              [](eng::GameObject& o) { o.AddComponent<SCR_CharacterItem>(); }};
    SCR_PlayerSubSpawner* squad_ = nullptr;
    SCR_Player* leader_ = nullptr;
    SCR_CharacterShop* shop_ = nullptr;
    ModuleReader* reader_ = nullptr;
    SCR_Gameplay* flow_ = nullptr;
    RecordingAds ads_;
    RecordingAnalytics analytics_;
};

TEST_F(GameplayTest, CreationMeasuresTheScreenAndBuildsTheModulesFirst) {
    SCR_Gameplay* flow = BuildScene(6);
    EXPECT_EQ(SCR_Gameplay::instance.Get(), flow);
    EXPECT_EQ(eng::Time::TargetFrameRate(), 60);
    EXPECT_EQ(SCR_Gameplay::SCREEN_HEIGHT, 12);
    EXPECT_FLOAT_EQ(SCR_Gameplay::SCREEN_WIDTH, 540.0f / 960.0f * 12);
    EXPECT_EQ(SCR_Gameplay::CANVAS_HEIGHT, 2048);
    EXPECT_FLOAT_EQ(SCR_Gameplay::CANVAS_WIDTH, 1152);
    EXPECT_TRUE(reader_->sawDifficulty) << "components made after the flow find the modules";
    // The shop's row is built from the character list, so the modules were there before it.
    EXPECT_EQ(shop_->items.size(), 1u);
    EXPECT_EQ(SCR_CharacterShop::currentCharacter.Get(), shop_->items[0].Get());
    EXPECT_TRUE(g_calls.empty()) << "the services start before the first frame, not at creation";

    world_->Frame(kFrame);
    world_->Frame(kFrame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"ads.Initialize", "ads.Interstitial",
                                                 "ads.Rewarded", "analytics.Initialize"}));
    EXPECT_NEAR(SCR_AdsManager::timeShowInterstitial - SCR_AdsManager::TIME_SHOW_INTERSTITIAL,
                2 * kFrame, 1e-5f)
        << "advertising steps once a frame";
}

TEST_F(GameplayTest, ExtentsFollowTheCameraAndEdgesAreOutside) {
    withLinks_ = false;
    eng::Input::SetScreenSize(500, 1000);
    BuildScene(5, {100, 20, -40});  // 10 high, 5 wide, centred on (100, -40)
    EXPECT_EQ(SCR_Gameplay::Left(), 97.5f);
    EXPECT_EQ(SCR_Gameplay::Right(), 102.5f);
    EXPECT_EQ(SCR_Gameplay::Top(), -35);
    EXPECT_EQ(SCR_Gameplay::Bottom(), -45);
    EXPECT_EQ(SCR_Gameplay::CAM_Z(), -40);

    struct Case {
        eng::Vec3 pos;
        float margin;
        bool inside;
    };
    const Case cases[] = {
        {{100, 7, -40}, 0, true},                                   // y is ignored
        {{102.5f, 0, -40}, 0, false},                               // on the right edge
        {{101.5f, 0, -40}, 1, false},                               // on the shrunk right edge
        {{101.4f, 0, -40}, 1, true},  {{98.5f, 0, -40}, 1, false},  // on the shrunk left edge
        {{100, 0, -36}, 1, false},                                  // on the shrunk top edge
        {{100, 0, -44}, 1, false},                                  // on the shrunk bottom edge
        {{103.5f, 0, -40}, -2, true},  // a negative margin widens the area
        {{100, 0, -46.9f}, -2, true}, {{104.5f, 0, -40}, -2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SCR_Gameplay::IsInScreen(c.pos, c.margin), c.inside)
            << c.pos.x << "," << c.pos.z << " margin " << c.margin;

    SCR_Gameplay::instance->camObject->GetTransform().SetLocalPosition({0, 20, 0});
    EXPECT_EQ(SCR_Gameplay::Right(), 2.5f) << "the extents are read from the camera each time";
}

TEST_F(GameplayTest, ForwardAngleIsAroundTheLeadersHeadingInRadians) {
    SCR_Gameplay* flow = BuildScene();
    eng::Random::Seed(11);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        const float a = flow->GetRandomAngleForwardPlayer(30);
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    const float k = 0.017453292f;
    EXPECT_GE(lo, -30 * k);
    EXPECT_LE(hi, 30 * k);
    EXPECT_LT(lo, -25 * k);
    EXPECT_GT(hi, 25 * k);

    // Walking at 350 degrees.
    leader_->speedX = std::cos(350 * 0.017453292f);
    leader_->speedZ = std::sin(350 * 0.017453292f);
    const float heading = leader_->Direction();
    ASSERT_NEAR(heading, 350, 1e-3f);
    bool beyondFullTurn = false;
    for (int i = 0; i < 2000; ++i) {
        const float a = flow->GetRandomAngleForwardPlayer(180);
        EXPECT_GE(a, 170 * k - 1e-5f);
        EXPECT_LE(a, 530 * k + 1e-5f);
        beyondFullTurn |= a > 2 * 3.14159265f;
    }
    EXPECT_TRUE(beyondFullTurn) << "the angle is not wrapped";
    EXPECT_EQ(flow->GetRandomAngleForwardPlayer(0), heading * k);
}

TEST_F(GameplayTest, SpawnPointsLieBeyondAScreenCentredOnTheLeader) {
    SCR_Gameplay* flow = BuildScene(5);  // H = 10, W = 5.625
    // Away from the camera, and off the ground as a survivor stands there (the depth rule's
    // height at z = -3): the points are placed around the leader, yet down on the ground.
    leader_->GetTransform().SetLocalPosition({7, 2.3f, -3});
    const float w = SCR_Gameplay::SCREEN_WIDTH, h = SCR_Gameplay::SCREEN_HEIGHT;
    ASSERT_NE(w, h) << "the blend between the axes needs a screen that is not square";

    const eng::Vec3 right = flow->GetRandomlyPositionAroundPlayer(3, 0);
    EXPECT_EQ(right, eng::Vec3(7 + w / 2 + 3, 0, -3));
    const eng::Vec3 up = flow->GetRandomlyPositionAroundPlayer(3, 3.14159265f / 2);
    EXPECT_NEAR(up.x, 7, 1e-5f);
    EXPECT_FLOAT_EQ(up.z, -3 + h / 2 + 3);
    EXPECT_EQ(up.y, 0);
    const eng::Vec3 left = flow->GetRandomlyPositionAroundPlayer(1, 3.14159265f);
    EXPECT_NEAR(left.x, 7 - (w / 2 + 1), 1e-5f);
    EXPECT_EQ(left.y, 0);
    // A margin below -W/2 flips the reach back to positive: still towards angleSpawn.
    const eng::Vec3 flipped = flow->GetRandomlyPositionAroundPlayer(-w / 2 - 2, 0);
    EXPECT_FLOAT_EQ(flipped.x, 7 + 2);
    // Half-way between the axes the reach blends with |sin|.
    const float a = 3.14159265f / 6;  // |sin| = 0.5
    const eng::Vec3 blend = flow->GetRandomlyPositionAroundPlayer(0, a);
    const float reach = (w + (h - w) * 0.5f) * 0.5f;
    EXPECT_NEAR(blend.x, 7 + std::cos(a) * reach, 1e-4f);
    EXPECT_NEAR(blend.z, -3 + std::sin(a) * reach, 1e-4f);
    EXPECT_EQ(blend.y, 0);
}

TEST_F(GameplayTest, TransitionsRunWithNothingLinked) {
    withLinks_ = false;
    SCR_Gameplay* flow = BuildScene();
    flow->Menu();
    flow->Play();
    flow->Defeat();
    flow->Defeat();  // not checked: GameOver is raised again
    flow->Continue();
    flow->Victory();
    EXPECT_EQ(SCR_Gameplay::State, GameState::VICTORY);
    EXPECT_EQ(flow->GetRandomlyPositionAroundPlayer(0, 0).x, SCR_Gameplay::SCREEN_WIDTH / 2);
    world_->Frame(1.0f / 60);
}

TEST_F(GameplayTest, StateSurvivesAReloadAndTheNewSceneRebuildsTheModules) {
    SCR_Gameplay* flow = BuildScene();
    flow->Play();
    flow->Defeat();
    const auto before = SCR_Modules::GetModule<SCR_DifficultManager>();
    world_->LoadScene("test");
    world_->Frame(1.0f / 60);
    EXPECT_EQ(SCR_Gameplay::State, GameState::DEFEAT);
    EXPECT_EQ(SCR_Gameplay::instance.Get(), flow_);
    EXPECT_NE(SCR_Modules::GetModule<SCR_DifficultManager>(), before);
    EXPECT_EQ(SCR_Player::Instance(), leader_) << "the new scene's leader";
}

// The transitions on the game's own scene. What each one does is read off the field at the
// moments something tells: the three game events, the leader's gun switching on, and the
// analytics events; every entry says how far the transition had got.
struct GunProbe : eng::Component {
    std::function<void()> onEnable;
    void OnEnable() {
        if (onEnable) onEnable();
    }
};

class TransitionOrderTest : public game_test::PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        flow_ = SCR_Gameplay::instance.Get();
        squad_ = SCR_PlayerSubSpawner::Instance();
        car_ = flow_->carDecoration.Get();
        zoom_ = flow_->cameraController.Get();
        ASSERT_TRUE(flow_ && squad_ && car_ && zoom_ && Leader() && Leader()->gun);
        squad_->intervalSpawn = {2, 2};
        Seconds(2);  // the menu's own zoom has settled
        analytics_.probe = [this] { return Field(); };
        eng::services::Set<eng::analytics::AnalyticsService>(&analytics_);
        SCR_GameEvent::ResetAP.Add(flow_, [this] { Note("ResetAP"); });
        SCR_GameEvent::GameOver.Add(flow_, [this] { Note("GameOver"); });
        SCR_GameEvent::GameContinue.Add(flow_, [this] { Note("GameContinue"); });
        Leader()->gun->AddComponent<GunProbe>()->onEnable = [this] { Note("gun.On"); };
    }

    void Note(const std::string& what) { g_calls.push_back(what + " " + Field()); }

    // The state, the squad's size, the leader in or out of play, every member's animation,
    // the live enemies, the stray countdown, the car at home or away (and its lift to come)
    // and the zoom running.
    std::string Field() const {
        std::string anims;
        for (const SCR_Player* p : squad_->players)
            anims += std::to_string(static_cast<int>(p->playerState));
        const bool carHome = car_->GetTransform().Position() == car_->originPosition;
        const bool carLifting = car_->IsInvoking(&SCR_CarDecoration::SetZWhenFly);
        return std::string("@") + GameStateName(SCR_Gameplay::State) +
               " squad=" + std::to_string(squad_->players.size()) +
               (Leader()->isInvisible ? " out" : " in") + " anims=" + anims +
               " enemies=" + std::to_string(SCR_EnemySpawner::Enemies.size()) +
               (squad_->time == kTimerOff ? " timer=off" : " timer=on") +
               (carHome ? " car=home" : " car=away") + (carLifting ? "+lift" : "") +
               (eng::Tween::Count(zoom_->GetGameObject()) > 0 ? " zoom=on" : " zoom=off");
    }

    static constexpr float kTimerOff = 999;
    SCR_Gameplay* flow_ = nullptr;
    SCR_PlayerSubSpawner* squad_ = nullptr;
    SCR_CarDecoration* car_ = nullptr;
    SCR_CameraController* zoom_ = nullptr;
    RecordingAnalytics analytics_;
};

TEST_F(TransitionOrderTest, EachTransitionCallsInItsOrder) {
    struct Case {
        void (SCR_Gameplay::*transition)();
        std::function<void()> before;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        // A stand-in enemy left from before is gone before the spawner places the run's three;
        // the leader is in play when its gun comes on, the strays and the car come after.
        {&SCR_Gameplay::Play,
         [this] {
             PlaceEnemy({5, 0, 5});
             squad_->time = kTimerOff;
         },
         {"gun.On @PLAYING squad=1 in anims=1 enemies=3 timer=off car=home zoom=off",
          "StartGame @PLAYING squad=1 in anims=1 enemies=3 timer=on car=home+lift zoom=off",
          "end @PLAYING squad=1 in anims=1 enemies=3 timer=on car=home+lift zoom=off"}},
        // Every member celebrates, then the camera closes in, then the run is logged.
        {&SCR_Gameplay::Victory,
         [this] {
             SCR_EnemySpawner::Instance()->spawnEnemyCooldown = 1e9f;  // no group comes
             Recruit();
         },
         {"EndGame @VICTORY squad=2 in anims=44 enemies=3 timer=on car=home+lift zoom=on",
          "end @VICTORY squad=2 in anims=44 enemies=3 timer=on car=home+lift zoom=on"}},
        // The enemies hear GameOver while still listed, and the list empties before the log.
        {&SCR_Gameplay::Defeat,
         [] {},
         {"GameOver @DEFEAT squad=2 in anims=44 enemies=3 timer=on car=home+lift zoom=on",
          "EndGame @DEFEAT squad=2 in anims=44 enemies=0 timer=on car=home+lift zoom=on",
          "end @DEFEAT squad=2 in anims=44 enemies=0 timer=on car=home+lift zoom=on"}},
        // The enemies die while the state is still DEFEAT; the leader is back in play before
        // its gun comes on, and the state turns last.
        {&SCR_Gameplay::Continue,
         [] { Leader()->gun->SetActive(false); },  // as a death left it
         {"GameContinue @DEFEAT squad=2 in anims=44 enemies=0 timer=on car=home+lift zoom=on",
          "gun.On @DEFEAT squad=2 in anims=14 enemies=0 timer=on car=home+lift zoom=on",
          "end @PLAYING squad=2 in anims=14 enemies=0 timer=on car=home+lift zoom=on"}},
        // ResetAP goes out before the squad is cleared; the leader stands idle, the car is home.
        {&SCR_Gameplay::Menu,
         [this] { Seconds(0.5f); },  // the car has lifted off
         {"ResetAP @WELCOME squad=2 in anims=14 enemies=0 timer=on car=away zoom=off",
          "end @WELCOME squad=1 out anims=1 enemies=0 timer=on car=home zoom=off"}},
    };
    SCR_Gameplay* flow = flow_;
    for (const Case& c : cases) {
        c.before();
        g_calls.clear();
        (flow->*c.transition)();
        g_calls.push_back("end " + Field());
        EXPECT_EQ(g_calls, c.calls);
    }
    EXPECT_EQ(SCR_Gameplay::runs, 1);
    EXPECT_EQ(SCR_Gameplay::victories, 1);
    EXPECT_EQ(SCR_Gameplay::defeats, 1);
    EXPECT_EQ(SCR_Gameplay::continues, 1);
}

}  // namespace
