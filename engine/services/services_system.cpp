/*
 * Steps the registered services on unscaled time, ignoring the frame's own dt.
 */
#include "engine/services/services_system.h"

#include "engine/services/registry.h"
#include "engine/time/time.h"

namespace eng::services {

void ServicesSystem::AfterUpdate(float /*dt*/) {
    StepAll(world_, Time::UnscaledNow(), Time::UnscaledDeltaTime());
}

}  // namespace eng::services
