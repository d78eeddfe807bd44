#pragma once
// A shell casing a gun throws out at every shot: tossed sideways and up the screen, it falls
// back and bounces on a two-second life, then goes back to the pool. On the top-down view the
// toss is drawn in the ground plane: its height is played by z (screen up).
//
// The casing moves by its body's velocity. Gravity takes GRAVITY * gravityCoef off the z
// velocity at every fixed step (per step, not scaled by the step's length); each bounce keeps
// a quarter of the speeds, sends it up the screen again, and weakens gravity to 0.3 of itself.
// Bounces come when the age crosses 0.4, 0.8, 1.2, 1.6 and 2.0 s.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/sprite.h"
#include "engine/scene_render/sprite_renderer.h"

class SCR_Cartouch : public eng::Component {
  public:
    static constexpr float DURATION = 2.0f;
    static constexpr float FIRST_BOUNCE_TIME = 0.4f;
    static constexpr float START_SPEED_X_MIN = 2.5f;
    static constexpr float START_SPEED_X_MAX = 5.0f;
    static constexpr float START_SPEED_Z_MIN = 10.0f;
    static constexpr float START_SPEED_Z_MAX = 20.0f;
    static constexpr float GRAVITY = -0.9f;  // z velocity change per fixed step

    std::vector<const eng::Sprite*> sprites;  // designer data
    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    eng::Ref<eng::Rigidbody> rb;  // its own body, which moves it
    float time = 0;
    float bounceStep = FIRST_BOUNCE_TIME;
    float nextBounceTime = FIRST_BOUNCE_TIME;
    float gravityCoef = 1;

    // Thrown to the left (when the survivor faces right) or to the right.
    void FlyLeft() { Fly(-1); }
    void FlyRight() { Fly(1); }
    void Fly(float sign);
    void Bounce();

    void Awake();
    void FixedUpdate();
    void Update();
};
