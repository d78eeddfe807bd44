#pragma once
// The pick-up truck on the start field. At the start of a run it goes back to its spot and
// plays its "Play" animation, whose first event starts the flight: a short dip to the right,
// then away up and to the left over everything on the field, and then it switches itself off.
// The scene reload on the way back to the menu brings it back.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

class SCR_CarDecoration : public eng::Component {
  public:
    static constexpr const char* ANIMATION_PLAY = "Play";
    static constexpr float LIFT_DELAY = 0.35f;
    // How much nearer the camera it flies, so that it passes over the squad and the field.
    static constexpr float LIFT_HEIGHT = 10.0f;

    eng::Vec3 originPosition{0};  // where it stood when the scene was made
    eng::Ref<eng::Animator> animator;

    void Reset();
    void Play();
    void TriggerFly();
    void TriggerFly2();
    void TriggerFly3();
    void SetZWhenFly();

    void Awake();
};
