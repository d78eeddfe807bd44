#pragma once
// A bullet: flies in a straight line at 30 units per second, at the depth rule's height, until
// it touches an enemy's hit volume or leaves the visible area, and then switches itself off,
// back into the pool. A hit leaves a blood spray from the pool, mirrored when the bullet flew
// left.
// The damage is the enemy's own business: its hit volume hurts when a "Bullet" enters it.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"

namespace eng {
class Collider;
}

class SCR_Bullet : public eng::Component {
  public:
    static constexpr float SPEED = 30.0f;

    const eng::Prefab* PFB_BLOOD_EFFECT = nullptr;
    eng::Vec3 speed{0};  // velocity, units per second

    void SetPosition(eng::Vec3 position);
    // Velocity and look from a ground angle in degrees.
    void SetTarget(float angle);

    void Update();
    void OnTriggerEnter(eng::Collider& other);
};
