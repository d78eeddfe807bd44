#pragma once
// The point of the frame where the local services reach the game: after every Update and
// before the tweens, the user interface and the animations, their queued notifications run on
// the main thread and the advertisement overlay advances. A front end attaches the services
// it made to its world; either may be left out.
#include "engine/core/world.h"

namespace eng::ads {
class LocalAdService;
}
namespace eng::analytics {
class LocalAnalyticsService;
}

namespace eng::services {

class ServicesSystem : public WorldSystem {
  public:
    explicit ServicesSystem(World& world) : world_(world) {}

    void Attach(ads::LocalAdService* ads, analytics::LocalAnalyticsService* analytics) {
        ads_ = ads;
        analytics_ = analytics;
    }
    void AfterUpdate(float dt) override;

  private:
    World& world_;
    ads::LocalAdService* ads_ = nullptr;
    analytics::LocalAnalyticsService* analytics_ = nullptr;
};

}  // namespace eng::services
