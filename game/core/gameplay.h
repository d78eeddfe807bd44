#pragma once
// The game flow: the one component that owns the game state and its five transitions, measures
// the visible world, and builds the data modules when the scene is created.
//
// The scene builds its object first, so its creation step (Awake) runs before every other
// component that reads a data module. Awake, in order: `instance`, 60 frames per second, the
// world and canvas sizes from the main camera and the screen, the module registry, the shop.
// Start begins advertising and analytics; Update advances advertising.
//
// The transitions call the squad (SCR_PlayerSubSpawner::Instance), its leader
// (SCR_Player::Instance) and the enemy spawner (SCR_EnemySpawner::Instance) straight, the shop,
// camera zoom and car through the links below, and the advertising and analytics managers by
// their static calls. A call whose target is none is skipped, so a scene without a car, a shop
// or a squad still runs every transition in its order.
//
// Ground plane: x to the screen's right, z up the screen. The extents are read from the
// camera's current position at every call.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/core/game_types.h"

class SCR_CharacterShop;
class SCR_CameraController;
class SCR_CarDecoration;

class SCR_Gameplay : public eng::Component {
  public:
    inline static float SCREEN_WIDTH = 0;   // visible world width, world units
    inline static float SCREEN_HEIGHT = 0;  // visible world height, world units
    inline static float CANVAS_WIDTH = 0;   // canvas width for the screen's shape, canvas units
    inline static float CANVAS_HEIGHT = 0;  // 2048 once measured

    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr float CANVAS_UNITS_HIGH = 2048;

    // Designer links. camObject is required; the others may be left empty.
    eng::Ref<eng::GameObject> camObject;
    eng::Ref<SCR_CharacterShop> shop;
    eng::Ref<SCR_CameraController> cameraController;
    eng::Ref<SCR_CarDecoration> carDecoration;

    // The game-flow component of the current scene, or none.
    inline static eng::Ref<SCR_Gameplay> instance;
    inline static GameState State = GameState::WELCOME;

    // Runs started, won and lost since the program started (the run report reads them).
    inline static int64_t runs = 0;
    inline static int64_t victories = 0;
    inline static int64_t defeats = 0;
    inline static int64_t continues = 0;

    void Awake();
    void Start();
    void Update();

    // The transitions; none of them checks the state it finds.
    void Menu();
    void Play();
    void Victory();
    void Defeat();
    void Continue();

    // The visible area around the camera (all zero while there is no game flow).
    static float Left();
    static float Right();
    static float Top();
    static float Bottom();
    static float CAM_Z();
    // Whether the ground point lies beyond Left, Right, Bottom or Top (pos.y is ignored), with
    // the camera read once for the four.
    static bool IsBeyondScreen(eng::Vec3 pos);

    // Whether the ground point lies strictly inside the visible area shrunk by `margin` on every
    // side (a negative margin widens it); pos.y is ignored.
    static bool IsInScreen(eng::Vec3 pos, float margin);
    // A random direction, in radians, within `rateChange` degrees of the leader's walking
    // direction; not wrapped into [0, 2pi).
    float GetRandomAngleForwardPlayer(float rateChange) const;
    // The ground point (y = 0) in direction `angleSpawn` (radians) from the leader, `margin`
    // beyond the edge of a screen-sized rectangle centred on the leader.
    eng::Vec3 GetRandomlyPositionAroundPlayer(float margin, float angleSpawn) const;

  private:
    static eng::Vec3 CameraPosition();
    void MeasureScreen();
};
