/*
 * Moves the hand along two touching circles by stepping one angle each frame. The left loop counts
 * up to two pi and the right loop counts down to minus pi; leftCircle tells which is being traced.
 * Show and Hide leave both values alone, so the hand resumes where it stopped.
 */
#include "game/squad/hand.h"

#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene_render/effects.h"
#include "engine/statics/statics.h"

void SCR_Hand::Awake() {
    instance = this;
}

void SCR_Hand::Start() {
    GetTransform().Translate(eng::Vec3(0, 0, OFFSET_Z));
    // The jump from where the designer placed it would leave a streak.
    if (auto* trail = GetGameObject()->GetComponentInChildren<eng::TrailEffect>(true))
        trail->Clear();
}

void SCR_Hand::Update() {
    constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
    constexpr float kPi = std::numbers::pi_v<float>;
    float x = 0;
    if (leftCircle) {
        angle += SPEED;
        if (angle < kTwoPi) {
            // The circle's centre lies at -RADIUS, so angle 0 gives x = 0, the touching point.
            x = RADIUS * std::cos(angle) - RADIUS;
        } else {
            // The overshoot carries over to the other loop, which starts at pi. After 51 steps
            // from 0 the angle is 6.375, about 0.092 too far, so the right loop begins at about
            // 3.050 and the motion has no hitch.
            angle = kPi - (angle - kTwoPi);
            leftCircle = false;
            x = RADIUS * std::cos(angle) + RADIUS;
        }
    } else {
        angle -= SPEED;
        if (angle > -kPi) {
            x = RADIUS * std::cos(angle) + RADIUS;
        } else {
            // The same carry-over back to the left loop, which starts at 0: -3.2 becomes about
            // 0.058.
            angle = -kPi - angle;
            leftCircle = true;
            x = RADIUS * std::cos(angle) - RADIUS;
        }
    }
    eng::Transform& t = GetTransform();
    const float z = RADIUS * std::sin(angle) + OFFSET_Z;
    t.SetPosition({x, t.Position().y, z});
}

void SCR_Hand::Show() {
    GetGameObject()->SetActive(true);
}

void SCR_Hand::Hide() {
    GetGameObject()->SetActive(false);
}

namespace {
const eng::StaticsOwner kStatics{
    eng::StaticWith(
        eng::StaticKind::Play, "SCR_Hand::instance", "none",
        "the newest tutorial hand; reads none after a reload until the new one is created",
        [] { SCR_Hand::instance = nullptr; }, [] { return !SCR_Hand::instance.Get(); }),
};
}  // namespace
