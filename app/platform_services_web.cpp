// The browser's services: advertisements shown by the local service's overlay, and the
// analytics lines in the page's storage, since the page's in-memory files go with the page.
#include <string>

#include "app/platform_services.h"
#include "engine/log/log.h"
#include "engine/platform/web/web_storage.h"

namespace app {
namespace {

// The analytics lines in the page's storage: apart from the preference store's items.
constexpr const char* kWebAnalyticsItem = "duskpatrol-analytics.jsonl";

}  // namespace

void StartPlatformServices(const Options& options, uint64_t seed,
                           const std::filesystem::path& dataDir) {
    StartLocalServices(options, seed, dataDir).lineSink =
        [reported = false](const std::string& line) mutable {
            if (eng::web_storage::AppendLine(kWebAnalyticsItem, line) || reported) return;
            reported = true;
            eng::LogMessage("analytics: the browser's storage refused the lines; they are dropped");
        };
}

}  // namespace app
