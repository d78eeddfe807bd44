// The browser's services: advertisements shown by the local service's overlay, and the
// analytics lines in the page's storage, since the page's in-memory files go with the page.
#include <memory>
#include <string>

#include "app/platform_services.h"
#include "engine/log/log.h"
#include "engine/platform/web/web_storage.h"
#include "engine/services/local_analytics.h"
#include "engine/services/registry.h"
#include "engine/statics/statics.h"

namespace app {
namespace {

// The analytics lines in the page's storage: apart from the preference store's items.
constexpr const char* kWebAnalyticsItem = "duskpatrol-analytics.jsonl";

std::unique_ptr<eng::ads::LocalAdService> g_ads;
std::unique_ptr<eng::analytics::LocalAnalyticsService> g_analytics;

const eng::StaticsOwner kStatics{
    eng::StaticLasting("app::g_ads, app::g_analytics", "none",
                       "the front end's local services, made at start and kept to the exit"),
};

}  // namespace

void StartPlatformServices(const Options& options, uint64_t seed,
                           const std::filesystem::path& dataDir) {
    g_ads = std::make_unique<eng::ads::LocalAdService>(LocalAdSettingsFor(options, seed));
    g_analytics = std::make_unique<eng::analytics::LocalAnalyticsService>(
        dataDir / eng::analytics::kAnalyticsFileName, options.analyticsFail);
    g_analytics->lineSink = [reported = false](const std::string& line) mutable {
        if (eng::web_storage::AppendLine(kWebAnalyticsItem, line) || reported) return;
        reported = true;
        eng::LogMessage("analytics: the browser's storage refused the lines; they are dropped");
    };
    // Analytics first: its notifications are delivered before the advertisements' each frame.
    eng::services::Set<eng::analytics::AnalyticsService>(g_analytics.get());
    eng::services::Set<eng::ads::AdService>(g_ads.get());
}

}  // namespace app
