/*
 * Loads the main scene with three skins and drives it one frame at a time. SetUp replaces the
 * basic shop and character lists before LoadScene builds the world. Each touch helper opens an
 * input frame, records one finger event and then runs one world frame, so a Drag of n steps takes
 * n + 2 frames.
 */
#include "tests/game/screens_fixture.h"

#include "engine/input/input.h"
#include "game/ui/character_shop.h"
#include "scene/game_scene.h"

namespace game_test {

void ScreensTest::SetUp() {
    GameTest::SetUp();
    Write("Datas/ItemShop.json", R"({"Character": [{"id": "Default", "price": 0},
              {"id": "Ranger", "price": 100}, {"id": "Medic", "price": 300}]})");
    Write("Datas/CharacterDatas.txt", "Default,Ranger,Medic");
    WriteCharacter("Ranger");
    WriteCharacter("Medic");
    eng::Input::Reset();
    eng::Input::SetScreenSize(kWidth, kHeight);
    LoadScene();
}

void ScreensTest::TearDown() {
    world_.reset();
    eng::Input::Reset();
    GameTest::TearDown();
}

void ScreensTest::LoadScene() {
    // The old world goes before the statics are reset, and the new one is built only afterwards,
    // so it starts from fresh play statics.
    world_.reset();
    ResetGameStatics();
    world_ = std::make_unique<eng::World>();
    game::RegisterScenes(*world_);
    world_->LoadSceneNow(game::kMainScene);
    Frames(1);
}

void ScreensTest::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        eng::Input::BeginFrame();
        world_->Frame(kDt);
    }
}

void ScreensTest::Press(eng::Vec2 at) {
    eng::Input::BeginFrame();
    eng::Input::Press(at);
    world_->Frame(kDt);
}

void ScreensTest::MoveTo(eng::Vec2 at) {
    eng::Input::BeginFrame();
    eng::Input::MoveTo(at);
    world_->Frame(kDt);
}

void ScreensTest::Release(eng::Vec2 at) {
    eng::Input::BeginFrame();
    eng::Input::Release(at);
    world_->Frame(kDt);
}

void ScreensTest::Drag(eng::Vec2 from, eng::Vec2 to, int steps) {
    Press(from);
    // From x 0 to x 100 in 4 steps, the moves land at 25, 50, 75 and 100, so the finger is already
    // at its end when released.
    for (int i = 1; i <= steps; ++i)
        MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    Release(to);
}

SCR_CharacterShop& ScreensTest::Shop() const {
    // Needs a loaded scene that holds the shop; fetch it again after LoadScene, which replaces the
    // world.
    return *SCR_CharacterShop::instance.Get();
}

}  // namespace game_test
