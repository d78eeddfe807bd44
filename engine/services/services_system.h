#pragma once
// The point of the frame where the services reach the game: after every Update and before the
// tweens, the user interface and the animations, every service set in the registry that has a
// frame step takes it (the local services run their queued notifications on the main thread,
// and the advertisement overlay advances). A front end makes this system in its world; the
// services themselves are the registry's (registry.h).
#include "engine/core/world.h"

namespace eng::services {

class ServicesSystem : public WorldSystem {
  public:
    explicit ServicesSystem(World& world) : world_(world) {}

    void AfterUpdate(float dt) override;

  private:
    World& world_;
};

}  // namespace eng::services
