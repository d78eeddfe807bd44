#include "engine/services/services_system.h"

#include "engine/services/local_ads.h"
#include "engine/services/local_analytics.h"
#include "engine/time/time.h"

namespace eng::services {

void ServicesSystem::AfterUpdate(float /*dt*/) {
    const double now = Time::UnscaledNow();
    if (analytics_) analytics_->Deliver(now);
    if (ads_) ads_->Tick(world_, now, Time::UnscaledDeltaTime());
}

}  // namespace eng::services
