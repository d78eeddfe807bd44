#pragma once
// A rigid body moves its object by its velocity at every fixed step, before contacts are found.
// Bodies never collide (every collider is a trigger); the body only carries motion, and the
// colliders on its object and below it count as one: they never report contacts with each
// other.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class PhysicsWorld;

class Rigidbody : public Component {
  public:
    Vec3 velocity{0};  // world units per second
    // Linear drag per second: at each step the velocity is multiplied by 1 / (1 + drag * dt).
    float drag = 0;
    bool useGravity = false;
    Vec3 gravity{0, -9.81f, 0};
    // A kinematic body is placed by the game alone: the physics step neither moves it nor
    // changes its velocity.
    bool isKinematic = false;

    void OnEnable();
    void OnDisable();

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    int32_t index_ = -1;
};

}  // namespace eng
