// The desktop program's services: advertisements shown by the local service's overlay, and
// the analytics lines in analytics.jsonl of the data folder.
#include "app/platform_services.h"

namespace app {

void StartPlatformServices(const Options& options, uint64_t seed,
                           const std::filesystem::path& dataDir) {
    StartLocalServices(options, seed, dataDir);
}

}  // namespace app
