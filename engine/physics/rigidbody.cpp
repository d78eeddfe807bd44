/*
 * Registers a body with its world's physics on enabling; on disabling unregisters it if world_ is
 * set.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace eng {

void Rigidbody::OnEnable() {
    GetGameObject()->GetWorld().System<PhysicsWorld>().Register(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(this);
}

}  // namespace eng
