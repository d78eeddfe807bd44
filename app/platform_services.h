#pragma once
// The engine services each front end makes for the game, one file per front end:
// platform_services_desktop.cpp in the desktop program, platform_services_web.cpp in the
// browser's, chosen by app/CMakeLists.txt; platform_services_headless.cpp is in both, since
// both run headless games, and so is platform_services_local.cpp, the local stand-ins both use.
// Each service is set in the engine's registry (engine/services/registry.h), where the game's
// managers get it.
#include <cstdint>
#include <filesystem>

#include "app/options.h"
#include "engine/services/local_ads.h"
#include "engine/services/local_analytics.h"

namespace app {

// Makes this front end's services and sets them in the registry. They live as long as the
// process, as a platform's SDKs would.
void StartPlatformServices(const Options& options, uint64_t seed,
                           const std::filesystem::path& dataDir);

// Makes the local advertising and analytics services and sets them in the registry, kept to
// the exit. Returns the analytics service, for a front end that keeps its lines elsewhere.
eng::analytics::LocalAnalyticsService& StartLocalServices(const Options& options, uint64_t seed,
                                                          const std::filesystem::path& dataDir);

// What a headless run (or a screenshot's, which draws its virtual frames as fast as it can)
// changes in the services: runs are timed on virtual time, so a replay logs the same lengths.
void StartHeadlessServices();

// The local advertising service's settings for this run: --ads-fill and --ads-latency, and a
// fill sequence of its own, apart from the game's.
inline eng::ads::LocalAdSettings LocalAdSettingsFor(const Options& options, uint64_t seed) {
    eng::ads::LocalAdSettings ads;
    if (options.adsFill) ads.fillRate = *options.adsFill;
    if (options.adsLatency) ads.latency = *options.adsLatency;
    ads.seed = seed ^ 0xad5ad5ad5ULL;
    return ads;
}

}  // namespace app
