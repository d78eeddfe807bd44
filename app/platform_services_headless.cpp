// A headless run's services, in the desktop and the browser program alike: the desktop's or
// the page's, with the analytics' run lengths measured on virtual time.
#include <chrono>

#include "app/platform_services.h"
#include "engine/time/time.h"
#include "game/services/facebook_manager.h"

namespace app {

void StartHeadlessServices() {
    const auto start = std::chrono::system_clock::now();
    SCR_FacebookManager::clock = [start] {
        return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                           std::chrono::duration<double>(eng::Time::UnscaledNow()));
    };
}

}  // namespace app
