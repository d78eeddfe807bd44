#pragma once
// The main scene on a 540 x 950 portrait screen (19 world units high at the play zoom, so
// 25 pixels are exactly half a unit), with three skins: Default (free), Ranger (100 coins) and
// Medic (300 coins). The finger is driven frame by frame as a player's would be.
#include <memory>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "tests/game/game_test_support.h"

class SCR_CharacterShop;

namespace game_test {

class ScreensTest : public GameTest {
  protected:
    static constexpr float kDt = 1.0f / 60;
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 950;

    void SetUp() override;
    void TearDown() override;
    // Loads the scene again (after changing the store) and runs its first frame.
    void LoadScene();

    void Frames(int n);
    void Press(eng::Vec2 at);
    void MoveTo(eng::Vec2 at);
    void Release(eng::Vec2 at);
    // Press, one frame a step towards `to` in `steps` steps, release.
    void Drag(eng::Vec2 from, eng::Vec2 to, int steps);

    SCR_CharacterShop& Shop() const;

    std::unique_ptr<eng::World> world_;
};

}  // namespace game_test
