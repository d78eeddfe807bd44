// The local stand-ins for the platforms' advertising and analytics services, which the desktop
// and the browser program both run: advertisements shown by the local service's overlay and
// analytics lines written by the local service.
#include <memory>

#include "app/platform_services.h"
#include "engine/services/registry.h"
#include "engine/statics/statics.h"

namespace app {
namespace {

std::unique_ptr<eng::ads::LocalAdService> g_ads;
std::unique_ptr<eng::analytics::LocalAnalyticsService> g_analytics;

const eng::StaticsOwner kStatics{
    eng::StaticLasting("app::g_ads, app::g_analytics", "none",
                       "the front end's local services, made at start and kept to the exit"),
};

}  // namespace

eng::analytics::LocalAnalyticsService& StartLocalServices(const Options& options, uint64_t seed,
                                                          const std::filesystem::path& dataDir) {
    g_ads = std::make_unique<eng::ads::LocalAdService>(LocalAdSettingsFor(options, seed));
    g_analytics = std::make_unique<eng::analytics::LocalAnalyticsService>(
        dataDir / eng::analytics::kAnalyticsFileName, options.analyticsFail);
    // Analytics first: its notifications are delivered before the advertisements' each frame.
    eng::services::Set<eng::analytics::AnalyticsService>(g_analytics.get());
    eng::services::Set<eng::ads::AdService>(g_ads.get());
    return *g_analytics;
}

}  // namespace app
