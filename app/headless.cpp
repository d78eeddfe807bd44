/*
 * Plays the game with no window: a loop feeds input from a script, the autopilot or random input,
 * advances the world by a fixed step and decides after it whether the run goes on. A script that
 * won't load or a game that won't start leaves a failed-start report and returns early. Once the
 * loop has been entered, the report is written whatever ended it, and the exit code is picked
 * last. Input is fed after BeginFrame and before the world's frame, so that same frame can act on
 * it.
 */
#include "app/headless.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/autopilot.h"
#include "app/monkey.h"
#include "app/run_samples.h"
#include "app/startup.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/platform/headless/script.h"
#include "engine/store/store.h"
#include "engine/time/time.h"
#include "engine/ui/ui_system.h"
#include "game/core/gameplay.h"
#include "game/ui/ui_director.h"
#include "scene/game_scene.h"

namespace app {
namespace {

constexpr float kVirtualFrame = 1.0f / 60.0f;
constexpr double kDefaultSeconds = 60.0;

// On nullopt the reason is in `error`, set here for an unreadable file and left to the parser for
// bad text. Nothing is logged here, so the caller has to do it.
std::optional<eng::ScriptPlayer> LoadScript(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read script " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto events = eng::ParseScript(text.str(), error);
    if (!events) return std::nullopt;
    return eng::ScriptPlayer(std::move(*events));
}

// Whether a --single-run game has come to its end.
bool RunOver(const Options& options) {
    return options.singleRun && SCR_Gameplay::victories + SCR_Gameplay::defeats > 0;
}

}  // namespace

int RunHeadless(const Options& options) {
    std::optional<eng::ScriptPlayer> script;
    if (!options.script.empty()) {
        std::string error;
        script = LoadScript(options.script, &error);
        if (!script) {
            eng::LogError(error);
            WriteFailedStartReport(options);
            return 2;
        }
    }
    eng::World world;
    if (script) script->SetWidgetLocator(eng::ui::LocateWidget);
    // A headless run stands in for the desktop program: the game may end it (the back key on
    // the main menu with nothing open), and the report says how far it got.
    eng::Application::SetCanQuit(true);
    // The scene measures the screen as it is created, so the size is known before the start.
    eng::Input::SetScreenSize(options.windowWidth, options.windowHeight);
    if (!StartGame(world, options)) {
        WriteFailedStartReport(options);
        return 1;
    }

    const double seconds = options.seconds > 0 ? options.seconds : kDefaultSeconds;
    // Adding 0.5 rounds to the nearest frame where the cast alone would cut down: 1.33 s is 79.8
    // frames and gives 80, not 79. Under half a frame, such as 0.005 s, gives 0, and the report is
    // written without a frame played.
    const auto frames = static_cast<uint64_t>(seconds * 60.0 + 0.5);
    std::optional<autopilot::Autopilot> pilot;
    // Without --seed the seed is fixed at 1, so repeated runs start from the same one.
    if (options.autopilot) pilot.emplace(options.seed.value_or(1), options.pilot);
    if (pilot && options.singleRun) pilot->DeclineContinues();
    std::optional<Monkey> monkey;
    const uint64_t seed = options.seed.value_or(1);
    if (options.monkey) {
        monkey.emplace(seed, options.monkey, frames);
        eng::LogMessage("monkey: seed " + std::to_string(seed) + ", replay with --seed " +
                        std::to_string(seed));
    }
    // Random input and the autopilot both play with the game's invariants checked every frame.
    const char* checker = monkey ? "monkey" : pilot ? "autopilot" : nullptr;
    InvariantWatch watch;
    std::optional<RunSampler> sampler;
    if (options.sampleEvery > 0) sampler.emplace(options.sampleEvery);
    bool broken = false;
    // The first run's start, for its length in the report (the menu before it is not play).
    std::optional<double> runStart;
    // Taken after the game has started, so loading is not counted in the report's wall time or the
    // samples.
    const auto wallStart = std::chrono::steady_clock::now();
    const auto wallSoFar = [wallStart] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    };
    const auto scriptFailed = [&script] { return script && script->Failed(); };
    ScreenStop stop(options.untilScreen);
    // The conditions are tested between frames, so the frame that ends the run is still sampled
    // and checked.
    for (uint64_t i = 0; i < frames && !broken && !scriptFailed() && !WonEnough(options) &&
                         !RunOver(options) && !stop.Done() && !eng::Application::QuitRequested();
         ++i) {
        eng::Input::BeginFrame();
        if (script) script->Feed(eng::Time::UnscaledNow());
        if (pilot && !stop.Reached()) pilot->Feed(eng::Time::UnscaledNow());
        if (monkey) monkey->Feed();
        world.Frame(kVirtualFrame);
        stop.AfterFrame();
        // Set once, after the first frame that leaves the run count above zero; later runs do not
        // move it, so the length covers everything from there to the loop's end.
        if (!runStart && SCR_Gameplay::runs > 0) runStart = eng::Time::UnscaledNow();
        if (monkey) monkey->NoteScreen(SCR_UIDirector::CurrentScreenName());
        if (sampler) sampler->AfterFrame(world, wallSoFar());
        // Steps placed below this line are skipped in runs with neither random input nor the
        // autopilot.
        if (!checker) continue;
        if (auto failure = CheckInvariants(watch)) {
            eng::LogError(std::string(checker) + ": invariant broken at frame " +
                          std::to_string(i + 1) + " (seed " + std::to_string(seed) +
                          "): " + *failure);
            broken = true;
        }
    }
    if (monkey) eng::LogMessage(monkey->Summary());
    const double wall = wallSoFar();
    nlohmann::json extra = nlohmann::json::object();
    extra["runSeconds"] = runStart ? eng::Time::UnscaledNow() - *runStart : 0.0;
    if (pilot) extra["pilot"] = autopilot::PilotName(options.pilot);
    // Merges the sampler's keys into the object; a key already there would be overwritten.
    if (sampler) extra.update(sampler->ToJson());
    const bool reached = stop.CheckReached();
    eng::FinishPrefs();
    const bool written = WriteReport(options, wall, extra);
    // The first match wins: a broken invariant gives 3 even if the script also failed or the
    // report could not be written.
    if (broken) return 3;
    if (scriptFailed()) return kScriptStepFailed;
    return written && reached ? 0 : 1;
}

}  // namespace app
