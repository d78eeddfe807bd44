// The game flow: the visible extents, the spawn geometry around the leader, and the order of
// the five transitions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "game/core/camera.h"
#include "game/core/game_event.h"
#include "game/core/gameplay.h"
#include "game/data/difficult_manager.h"
#include "game/data/modules.h"
#include "tests/game/game_test_support.h"

namespace {

std::vector<std::string> g_calls;

std::string StateTag() {
    return std::string("@") + GameStateName(SCR_Gameplay::State);
}

struct FakePlayer : eng::Component, GameFlow::Player {
    std::string id;
    float direction = 0;
    eng::GameObject* gun = nullptr;
    explicit FakePlayer(std::string name) : id(std::move(name)) {}
    // As after a death: the gun is off until the flow switches it on again.
    void Reset() override {
        g_calls.push_back(id + ".Reset");
        if (gun) gun->SetActive(false);
    }
    void Play() override { g_calls.push_back(id + ".Play"); }
    void PlayAnim(AnimationState state) override {
        g_calls.push_back(id + ".PlayAnim" + std::to_string(static_cast<int>(state)));
    }
    eng::GameObject* Gun() const override { return gun; }
    float Direction() const override { return direction; }
};

struct FakeSquad : eng::Component, GameFlow::Squad {
    std::vector<FakePlayer*> players;
    void Clear() override { g_calls.push_back("squad.Clear"); }
    void Play() override { g_calls.push_back("squad.Play"); }
    std::vector<GameFlow::Player*> Players() const override {
        return {players.begin(), players.end()};
    }
};

struct FakeSpawner : eng::Component, GameFlow::EnemySpawner {
    void ClearEnemies() override { g_calls.push_back("enemies.Clear" + StateTag()); }
    void Play() override { g_calls.push_back("spawner.Play"); }
};

struct GunProbe : eng::Component {
    void OnEnable() { g_calls.push_back("gun.On"); }
};

struct FakeCar : eng::Component, GameFlow::Car {
    void Reset() override { g_calls.push_back("car.Reset"); }
    void Play() override { g_calls.push_back("car.Play"); }
};

struct FakeZoom : eng::Component, GameFlow::CameraZoom {
    void ZoomIn() override { g_calls.push_back("camera.ZoomIn"); }
};

// The play screen fetches a data module in its own creation step.
struct ModuleReader : eng::Component {
    bool sawDifficulty = false;
    void Awake() { sawDifficulty = SCR_Modules::GetModule<SCR_DifficultManager>() != nullptr; }
};

struct FakeShop : eng::Component, GameFlow::Shop {
    void Init() override {
        g_calls.push_back(SCR_Modules::HasModule<SCR_DifficultManager>() ? "shop.Init"
                                                                         : "shop.Init-early");
    }
};

struct FakeServices : GameFlow::Ads, GameFlow::Analytics {
    void Init(bool interstitial, bool rewarded) override {
        g_calls.push_back(std::string("ads.Init") + (interstitial ? "1" : "0") +
                          (rewarded ? "1" : "0"));
    }
    void Update() override { ++adFrames; }
    void Init() override { g_calls.push_back("analytics.Init"); }
    void StartGame() override { g_calls.push_back("analytics.StartGame"); }
    void EndGame() override { g_calls.push_back("analytics.EndGame"); }
    int adFrames = 0;
};

class GameplayTest : public game_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        g_calls.clear();
        eng::Input::SetScreenSize(540, 960);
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

    void Link(eng::World& w, SCR_Gameplay& flow) {
        eng::GameObject* squadObject = w.CreateObject("squad");
        squad_ = squadObject->AddComponent<FakeSquad>();
        leader_ = w.CreateObject("leader")->AddComponent<FakePlayer>("leader");
        follower_ = w.CreateObject("follower")->AddComponent<FakePlayer>("follower");
        squad_->players = {leader_, follower_};
        gun_ = w.CreateObject("gun");
        gun_->AddComponent<GunProbe>();
        gun_->SetActive(false);
        leader_->gun = gun_;
        GameFlow::Links::leader = leader_;
        GameFlow::Links::squad = squad_;
        GameFlow::Links::enemySpawner = w.CreateObject("spawner")->AddComponent<FakeSpawner>();
        flow.carDecoration = w.CreateObject("car")->AddComponent<FakeCar>();
        flow.cameraController = w.CreateObject("zoom")->AddComponent<FakeZoom>();
        flow.shop = w.CreateObject("shop")->AddComponent<FakeShop>();
        GameFlow::Links::ads = &services_;
        GameFlow::Links::analytics = &services_;
    }

    void ListenToEvents(SCR_Gameplay& flow) {
        SCR_GameEvent::ResetAP.Add(&flow, [] { g_calls.push_back("ResetAP" + StateTag()); });
        SCR_GameEvent::GameOver.Add(&flow, [] { g_calls.push_back("GameOver" + StateTag()); });
        SCR_GameEvent::GameContinue.Add(&flow,
                                        [] { g_calls.push_back("GameContinue" + StateTag()); });
    }

    std::unique_ptr<eng::World> world_;
    bool withLinks_ = true;
    FakeSquad* squad_ = nullptr;
    FakePlayer* leader_ = nullptr;
    FakePlayer* follower_ = nullptr;
    eng::GameObject* gun_ = nullptr;
    ModuleReader* reader_ = nullptr;
    SCR_Gameplay* flow_ = nullptr;
    FakeServices services_;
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
    EXPECT_EQ(g_calls, (std::vector<std::string>{"shop.Init"}));

    world_->Frame(1.0f / 60);
    world_->Frame(1.0f / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"shop.Init", "ads.Init11", "analytics.Init"}));
    EXPECT_EQ(services_.adFrames, 2);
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

    leader_->direction = 350;
    bool beyondFullTurn = false;
    for (int i = 0; i < 2000; ++i) {
        const float a = flow->GetRandomAngleForwardPlayer(180);
        EXPECT_GE(a, 170 * k - 1e-5f);
        EXPECT_LE(a, 530 * k + 1e-5f);
        beyondFullTurn |= a > 2 * 3.14159265f;
    }
    EXPECT_TRUE(beyondFullTurn) << "the angle is not wrapped";
    EXPECT_EQ(flow->GetRandomAngleForwardPlayer(0), 350 * k);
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

TEST_F(GameplayTest, TransitionsCallInTheirOrder) {
    SCR_Gameplay* flow = BuildScene();
    ListenToEvents(*flow);
    g_calls.clear();
    struct Case {
        void (SCR_Gameplay::*transition)();
        GameState after;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {&SCR_Gameplay::Menu,
         GameState::WELCOME,
         {"ResetAP@WELCOME", "squad.Clear", "leader.Reset", "leader.PlayAnim1", "car.Reset"}},
        {&SCR_Gameplay::Play,
         GameState::PLAYING,
         {"enemies.Clear@PLAYING", "spawner.Play", "leader.Play", "gun.On", "squad.Play",
          "car.Play", "analytics.StartGame"}},
        {&SCR_Gameplay::Victory,
         GameState::VICTORY,
         {"leader.PlayAnim4", "follower.PlayAnim4", "camera.ZoomIn", "analytics.EndGame"}},
        {&SCR_Gameplay::Defeat,
         GameState::DEFEAT,
         {"GameOver@DEFEAT", "enemies.Clear@DEFEAT", "analytics.EndGame"}},
        // The enemies die while the state is still DEFEAT: no coins, no kill credit.
        {&SCR_Gameplay::Continue,
         GameState::PLAYING,
         {"GameContinue@DEFEAT", "leader.Reset", "leader.Play", "gun.On"}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        (flow->*c.transition)();
        EXPECT_EQ(g_calls, c.calls) << GameStateName(c.after);
        EXPECT_EQ(SCR_Gameplay::State, c.after);
    }
    EXPECT_EQ(SCR_Gameplay::runs, 1);
    EXPECT_EQ(SCR_Gameplay::victories, 1);
    EXPECT_EQ(SCR_Gameplay::defeats, 1);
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
    EXPECT_EQ(GameFlow::Links::leader.Get(), leader_) << "the new scene's leader";
}

}  // namespace
