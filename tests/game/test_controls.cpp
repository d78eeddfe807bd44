// Touch steering, the menu's drag that starts a run, the camera's follow and zoom, and the
// tutorial hand's figure eight, in the game's own scene.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/log/log.h"
#include "game/core/camera.h"
#include "game/core/gameplay.h"
#include "game/squad/controller.h"
#include "game/squad/hand.h"
#include "game/squad/player.h"
#include "game/squad/player_sub_spawner.h"
#include "game/ui/character_shop.h"
#include "game/ui/ui_director.h"
#include "game/world/camera_controller.h"
#include "scene/scene_values.h"
#include "tests/game/screens_fixture.h"

namespace {

using game_test::ScreensTest;

class ControlsTest : public ScreensTest {
  protected:
    // Starts a run with a drag straight up and lets the finger go.
    void StartRun() {
        Drag({270, 300}, {270, 340}, 1);
        ASSERT_EQ(SCR_Gameplay::State, GameState::PLAYING);
    }
    SCR_PlayerSubSpawner& Squad() const { return *SCR_PlayerSubSpawner::Instance(); }
    eng::Vec3 CameraPosition() const { return SCR_Camera::Main()->GetTransform().Position(); }
};

TEST_F(ControlsTest, AMenuDragOfHalfAUnitStartsTheRunAndSteersInThatFrame) {
    struct Case {
        float pixels;  // 25 pixels are half a world unit on this screen
        bool starts;
    };
    for (const Case c : {Case{24, false}, Case{25, true}}) {
        SCOPED_TRACE(c.pixels);
        LoadScene();
        Press({270, 300});
        MoveTo({270, 300 + c.pixels});
        EXPECT_EQ(SCR_Gameplay::State == GameState::PLAYING, c.starts);
        EXPECT_EQ(SCR_UIDirector::CurrentScreenName(), c.starts ? "Play" : "Menu");
        // The drag that starts the run already steers: straight up is Move((0, 1)).
        EXPECT_FLOAT_EQ(SCR_Player::Instance()->speedZ, c.starts ? 10.0f : 0.0f);
        Release({270, 300 + c.pixels});
    }
}

TEST_F(ControlsTest, NoRunStartsWhileTheShopIsOpenOrALockedSkinIsCentred) {
    Shop().On();
    Frames(20);
    Drag({270, 300}, {270, 400}, 4);
    EXPECT_EQ(SCR_Gameplay::State, GameState::WELCOME);

    Shop().currentSnap = 2;  // Medic, not bought
    Shop().isStart = true;
    Shop().Snap();
    Shop().IsOn = false;
    eng::ClearLog();
    Drag({270, 300}, {270, 400}, 4);
    EXPECT_EQ(SCR_Gameplay::State, GameState::WELCOME);
    EXPECT_TRUE(eng::LogContains("Have not unlocked the skin yet"));
}

TEST_F(ControlsTest, SteeringGivesEveryMemberTheFingersDirectionAndLiftingKeepsIt) {
    StartRun();
    SCR_Player* stray = Squad().Spawn(
        SCR_Player::Instance()->GetTransform().Position() + eng::Vec3(3, 0, 0), false);
    Squad().AddFollower(stray, SCR_Player::Instance());
    ASSERT_EQ(Squad().players.size(), 2u);

    // A press without movement changes nothing.
    Press({100, 100});
    Frames(3);
    for (const SCR_Player* p : Squad().players)
        EXPECT_FLOAT_EQ(p->speedZ, 10.0f);

    // A 30:40 move of 50 pixels (two units) passes the threshold at once: the anchor jumps to
    // the press and the direction is the move's.
    MoveTo({130, 140});
    for (const SCR_Player* p : Squad().players) {
        EXPECT_NEAR(p->speedX, 6.0f, 1e-4f);
        EXPECT_NEAR(p->speedZ, 8.0f, 1e-4f);
    }
    EXPECT_NEAR(Squad().playerDirection.x, 0.6f, 1e-6f);

    Release({130, 140});
    const eng::Vec3 before = SCR_Player::Instance()->GetTransform().Position();
    Frames(30);
    const eng::Vec3 after = SCR_Player::Instance()->GetTransform().Position();
    EXPECT_NEAR(after.x - before.x, 3.0f, 0.01f);  // half a second at 6 units a second
    EXPECT_NEAR(after.z - before.z, 4.0f, 0.01f);
}

TEST_F(ControlsTest, InputIsIgnoredAfterTheRun) {
    StartRun();
    SCR_Gameplay::State = GameState::DEFEAT;
    Drag({270, 300}, {500, 300}, 3);
    EXPECT_FLOAT_EQ(SCR_Player::Instance()->speedX, 0.0f);
    EXPECT_FLOAT_EQ(SCR_Player::Instance()->speedZ, 10.0f);
}

TEST_F(ControlsTest, CameraJumpsToTheLeaderOnTheMenuAndGlidesDuringARun) {
    auto* controller = SCR_Camera::Main()->GetComponent<SCR_Controller>();
    const eng::Vec3 offset = controller->cameraOffset;
    EXPECT_NEAR(offset.z, game::values::kCameraPosition.z + 2.25f, 1e-5f);

    eng::Transform& leader = SCR_Player::Instance()->GetTransform();
    leader.SetPosition(leader.Position() + eng::Vec3(5, 0, 0));
    Frames(1);
    EXPECT_NEAR(CameraPosition().x, leader.Position().x + offset.x, 1e-4f);

    // The run puts the leader back under the shop's figure: the camera glides there.
    StartRun();
    SCR_Player::Instance()->speedX = SCR_Player::Instance()->speedZ = 0;
    const eng::Vec3 from = CameraPosition();
    Frames(6);
    // 10 units a second for 0.1 s, measured on the ground.
    const eng::Vec3 moved = CameraPosition() - from;
    EXPECT_NEAR(std::hypot(moved.x, moved.z), 1.0f, 1e-3f);
    Frames(60);
    EXPECT_NEAR(CameraPosition().x, leader.Position().x + offset.x, 1e-4f);
    EXPECT_NEAR(CameraPosition().z, leader.Position().z + offset.z, 1e-4f);
    // Walking up the screen changes the leader's height with its depth; the camera keeps up.
    SCR_Player::Instance()->Move({0, 1});
    Frames(300);
    EXPECT_NEAR(CameraPosition().z, leader.Position().z + offset.z, 1e-3f);
}

TEST_F(ControlsTest, ZoomGoesInOnTheMenuAndOutWhenTheRunStarts) {
    SCR_Camera* camera = SCR_Camera::Main();
    Frames(15);  // the menu's zoom-in lasts a quarter of a second
    EXPECT_FLOAT_EQ(camera->orthographicSize, game::values::kCameraMenuSize);
    StartRun();
    Frames(15);
    EXPECT_FLOAT_EQ(camera->orthographicSize, game::values::kCameraPlaySize);
    // Zooming in replays the whole zoom from the play size, however it stands.
    auto* zoom = camera->GetComponent<SCR_CameraController>();
    zoom->ZoomIn();
    Frames(3);
    const float early = camera->orthographicSize;
    EXPECT_LT(early, game::values::kCameraPlaySize);
    EXPECT_GT(early, game::values::kCameraMenuSize);
    zoom->ZoomIn();
    Frames(3);
    EXPECT_FLOAT_EQ(camera->orthographicSize, early);
}

TEST_F(ControlsTest, HandTracesTheFigureEightFromTheCrossing) {
    SCR_Hand* hand = SCR_Hand::instance.Get();
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(hand->GetGameObject()->ActiveInHierarchy());
    hand->angle = 0;
    hand->leftCircle = true;
    Frames(8);
    EXPECT_NEAR(hand->angle, 1.0f, 1e-5f);
    const eng::Vec3 p = hand->GetTransform().Position();
    EXPECT_NEAR(p.x, 0.75f * std::cos(1.0f) - 0.75f, 1e-5f);
    EXPECT_NEAR(p.z, 0.75f * std::sin(1.0f) - 4.5f, 1e-5f);
    Frames(42);
    EXPECT_TRUE(hand->leftCircle);
    Frames(1);  // the 51st step reaches 2 pi: over to the right loop at its top
    EXPECT_FALSE(hand->leftCircle);
    EXPECT_NEAR(hand->GetTransform().Position().x, 0.75f * std::cos(hand->angle) + 0.75f, 1e-5f);

    // Opening the shop hides it, starting a run hides it for good.
    Shop().On();
    EXPECT_FALSE(hand->GetGameObject()->ActiveSelf());
    Shop().Off();
    EXPECT_TRUE(hand->GetGameObject()->ActiveSelf());
    StartRun();
    EXPECT_FALSE(hand->GetGameObject()->ActiveSelf());
}

}  // namespace
