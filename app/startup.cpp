#include "app/startup.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/gameplay.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/resources/resources.h"
#include "engine/store/store.h"
#include "engine/time/time.h"
#include "scene/game_scene.h"

#ifndef DUSK_DEFAULT_RESOURCES
#define DUSK_DEFAULT_RESOURCES "resources"
#endif

namespace app {

bool StartGame(eng::World& world, const Options& options) {
    eng::SetResourceRoot(options.resources.empty() ? std::string(DUSK_DEFAULT_RESOURCES)
                                                   : options.resources);
    // Headless runs replay exactly by default; a windowed game plays a new field every time.
    const uint64_t seed = options.seed
                              ? *options.seed
                              : (options.headless ? 1u : static_cast<uint64_t>(time(nullptr)));
    eng::Random::Seed(seed);
    eng::OpenPrefs(options.dataDir.empty() ? eng::DefaultDataDir()
                                           : std::filesystem::path(options.dataDir));

    std::string error;
    if (!game::CheckGameData(&error)) {
        eng::LogError(error);
        return false;
    }
    game::RegisterScenes(world);
    world.LoadSceneNow(game::kMainScene);
    return true;
}

bool WonEnough(const Options& options) {
    return options.victories > 0 && SCR_Gameplay::victories >= options.victories;
}

bool WriteReport(const Options& options, double wallSeconds) {
    if (options.report.empty()) return true;
    nlohmann::json report;
    report["frames"] = eng::Time::FrameCount();
    report["seconds"] = eng::Time::UnscaledNow();
    report["wallSeconds"] = wallSeconds;
    report["errors"] = eng::LogErrors();
    report["missingSprites"] = eng::MissingSprites();
    game::FillReport(report);
    std::ofstream out(options.report);
    out << report.dump(2) << "\n";
    if (!out) {
        eng::LogError("cannot write report " + options.report);
        return false;
    }
    return true;
}

}  // namespace app
