/*
 * Brings a run up, tells when it may stop early and writes down how it went. StartGame and
 * CheckDataFiles both set the resource root before checking the game's data, and give up if that
 * check fails. ScreenStop is fed after each frame and remembers when its screen first showed.
 * Failures go to the engine's error log, which BuildReport copies into the report, so the report
 * of a failed start carries its reason.
 */
#include "app/startup.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/platform_services.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/render/font.h"
#include "engine/resources/resources.h"
#include "engine/services/services_system.h"
#include "engine/store/store.h"
#include "engine/store/store_system.h"
#include "engine/time/time.h"
#include "engine/ui/gui.h"
#include "game/core/gameplay.h"
#include "game/data/modules.h"
#include "game/services/ads_manager.h"
#include "game/services/facebook_manager.h"
#include "game/ui/ui_director.h"
#include "scene/game_scene.h"
#include "scene/stage.h"

#ifndef DUSK_DEFAULT_RESOURCES
#define DUSK_DEFAULT_RESOURCES "resources"
#endif

namespace app {
namespace {

// Advertising and analytics for this run, made by the front end's services file, reached by
// the game's managers through the engine's registry and stepped at the world's fixed point of
// the frame.
void StartServices(eng::World& world, const Options& options, uint64_t seed,
                   const std::filesystem::path& dataDir) {
    world.System<eng::services::ServicesSystem>();
    StartPlatformServices(options, seed, dataDir);
    if (options.headless || !options.screenshot.empty()) StartHeadlessServices();
}

void UseResources(const Options& options) {
    eng::SetResourceRoot(options.resources.empty() ? std::string(DUSK_DEFAULT_RESOURCES)
                                                   : options.resources);
}

}  // namespace

int CheckDataFiles(const Options& options) {
    UseResources(options);
    std::string error;
    if (!game::CheckGameData(&error)) {
        eng::LogError(error);
        return 1;
    }
    // The modules report what only they see: names listed twice, missing sprite folders.
    eng::SetPrefs(nullptr);
    SCR_Modules::InitModules();
    // Counts whatever the error log holds by now, not only what InitModules added.
    const size_t faults = eng::LogErrors().size();
    if (faults > 0) {
        std::fprintf(stderr, "data: %zu fault%s in %s\n", faults, faults == 1 ? "" : "s",
                     eng::ResourceRoot().string().c_str());
        return 1;
    }
    std::fprintf(stderr, "data: no faults in %s\n", eng::ResourceRoot().string().c_str());
    return 0;
}

bool StartGame(eng::World& world, const Options& options) {
    UseResources(options);
    // Headless runs replay exactly by default; a windowed game plays a new field every time.
    const uint64_t seed = options.seed
                              ? *options.seed
                              : (options.headless ? 1u : static_cast<uint64_t>(time(nullptr)));
    eng::Random::Seed(seed);
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? eng::DefaultDataDir() : std::filesystem::path(options.dataDir);
    eng::OpenPrefs(dataDir);
    world.System<eng::PrefsSystem>();

    std::string error;
    // Failing here returns before any service or scene is made, but the random source is already
    // seeded and the preference store open.
    if (!game::CheckGameData(&error)) {
        eng::LogError(error);
        return false;
    }
    StartServices(world, options, seed, dataDir);
    game::ShowFpsDisplay(options.fps);
    game::SetStage(options.stage);
    game::RegisterScenes(world);
    world.LoadSceneNow(game::kMainScene);
    return true;
}

void MakeFolderFor(const std::string& file) {
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    // The error_code overload does not throw, so a folder that cannot be made shows up only when
    // the file is written. A bare file name has an empty parent and needs no folder.
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
}

bool WonEnough(const Options& options) {
    // A target of 0 means no limit. With a target of 3 this turns true at the third victory.
    return options.victories > 0 && SCR_Gameplay::victories >= options.victories;
}

void ScreenStop::AfterFrame() {
    // Stops looking once the screen has been seen, so shownAt_ keeps the first sighting and the
    // hold runs on even if the screen changes.
    if (screen_.empty() || Reached()) return;
    if (SCR_UIDirector::CurrentScreenName() == screen_) shownAt_ = eng::Time::UnscaledNow();
}

bool ScreenStop::Done() const {
    // Reached has to be tested too: with shownAt_ still at -1 the difference would pass 2.5 at 1.5
    // seconds into the run. A screen first seen at 10.0 is done at 12.5.
    return Reached() && eng::Time::UnscaledNow() - shownAt_ >= kHoldSeconds;
}

bool ScreenStop::CheckReached() const {
    // With no screen asked for there is nothing to miss, so that counts as success.
    if (screen_.empty() || Reached()) return true;
    eng::LogError("the run never reached the screen " + screen_);
    return false;
}

void LoadDefaultFont() {
    // The path hangs off the resource root, so the root has to be set first. If the font does not
    // load, the default font is left as it was.
    auto font = eng::Font::Load((eng::ResourceRoot() / "Fonts/DejaVuSans-Bold.ttf").string());
    if (font) eng::ui::SetDefaultFont(std::move(font));
}

nlohmann::json BuildReport(double wallSeconds) {
    nlohmann::json report;
    report["frames"] = eng::Time::FrameCount();
    report["seconds"] = eng::Time::UnscaledNow();
    report["wallSeconds"] = wallSeconds;
    report["errors"] = eng::LogErrors();
    report["missingSprites"] = eng::MissingSprites();
    game::FillReport(report);
    return report;
}

bool WriteReport(const Options& options, double wallSeconds, const nlohmann::json& extra) {
    if (options.report.empty()) return true;
    nlohmann::json report = BuildReport(wallSeconds);
    // On a shared key the value from `extra` replaces the one BuildReport set.
    report.update(extra);
    MakeFolderFor(options.report);
    std::ofstream out(options.report);
    out << report.dump(2) << "\n";
    // A failed open also leaves the stream in a failed state, so this one test covers it as well
    // as a failed write.
    if (!out) {
        eng::LogError("cannot write report " + options.report);
        return false;
    }
    return true;
}

void WriteFailedStartReport(const Options& options) {
    WriteReport(options, 0.0, {{"started", false}});
}

}  // namespace app
