#include "app/desktop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "app/autopilot.h"
#include "app/startup.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/platform/desktop/audio_device.h"
#include "engine/platform/desktop/desktop_window.h"
#include "engine/platform/headless/script.h"
#include "engine/scene_render/render_system.h"
#include "engine/store/store.h"
#include "engine/time/frame_clock.h"
#include "engine/time/time.h"
#include "engine/ui/ui_system.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kCaptureFrame = 1.0f / 60.0f;
constexpr double kDefaultCaptureSeconds = 1.0;
// A paused window still answers events, but needs no more than a few frames a second.
constexpr auto kPausedFrame = std::chrono::milliseconds(50);

float SecondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<float>(b - a).count();
}

// Keeps the game at its target frame rate when that is lower than vsync gives (a fast monitor)
// or when there is no vsync (the offscreen driver). Frames are due on a fixed schedule, so the
// rate averages out right even when vsync rounds single frames up; a long stall restarts it.
class Pacer {
  public:
    void Wait() {
        int fps = eng::Time::TargetFrameRate();
        if (fps <= 0) return;
        auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        auto now = Clock::now();
        due_ = (due_ == Clock::time_point{} || now - due_ > period) ? now + period : due_ + period;
        std::this_thread::sleep_until(due_);
    }

  private:
    Clock::time_point due_{};
};

// Scripted input over the real window, so a screenshot can show the screen a script leads to.
// Nothing, with the reason logged, for a script that cannot be read or parsed.
std::optional<eng::ScriptPlayer> LoadScript(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string error = in ? "" : "cannot read script " + path;
    auto events = in ? eng::ParseScript(text.str(), &error) : std::nullopt;
    if (!events) {
        eng::LogError(error);
        return std::nullopt;
    }
    eng::ScriptPlayer player(std::move(*events));
    player.SetWidgetLocator(eng::ui::LocateWidget);
    return player;
}

}  // namespace

int RunDesktop(const Options& options) {
    std::optional<eng::ScriptPlayer> script;
    if (!options.script.empty()) {
        script = LoadScript(options.script);
        if (!script) {
            WriteFailedStartReport(options);
            return 2;
        }
    }
    eng::WindowOptions windowOptions;
    windowOptions.size = {options.windowWidth, options.windowHeight};
    windowOptions.fullscreen = options.fullscreen;
    auto window = eng::DesktopWindow::Open(windowOptions);
    if (!window) {
        WriteFailedStartReport(options);
        return 1;
    }

    const auto wallStart = Clock::now();
    int exitCode = 0;
    // The game may close the window itself (the back key on the main menu with nothing open).
    eng::Application::SetCanQuit(true);
    {
        eng::World world;
        auto& render = world.System<eng::RenderSystem>();
        render.UseGpu(true);
        if (!StartGame(world, options)) {
            render.GetRenderer().ReleaseGpu();
            WriteFailedStartReport(options);
            return 1;
        }
        LoadDefaultFont();
        const std::unique_ptr<eng::AudioDevice> audio = eng::AudioDevice::Open();
        std::optional<autopilot::Autopilot> pilot;
        if (options.autopilot)
            pilot.emplace(
                options.seed.value_or(static_cast<uint64_t>(wallStart.time_since_epoch().count())),
                options.pilot);

        const bool capture = !options.screenshot.empty();
        const double seconds =
            options.seconds > 0 ? options.seconds : (capture ? kDefaultCaptureSeconds : 0.0);
        const auto captureFrames =
            std::max<long long>(1, std::llround(seconds / static_cast<double>(kCaptureFrame)));
        long long frame = 0;
        ScreenStop stop(options.untilScreen);
        eng::FrameClock frameClock(Clock::now());
        Pacer pacer;
        while (window->PollEvents()) {
            const auto frameStart = Clock::now();
            const bool paused = window->Paused() && !capture;
            const float realDt = frameClock.Tick(frameStart, paused);
            // The game pauses a run of its own when it loses the player's attention; a
            // screenshot run keeps playing as the frame loop does.
            eng::Input::SetFocused(!paused);
            if (paused) {
                world.Frame(0.0f);
                if (eng::Application::QuitRequested()) break;
                window->Present();
                std::this_thread::sleep_for(kPausedFrame);
                continue;
            }
            const float dt = capture ? kCaptureFrame : realDt;
            if (script) script->Feed(eng::Time::UnscaledNow());
            // The autopilot plays up to the awaited screen and leaves that screen alone.
            if (pilot && !stop.Reached()) pilot->Feed(eng::Time::UnscaledNow());
            world.Frame(dt);
            stop.AfterFrame();
            if (WonEnough(options) || eng::Application::QuitRequested()) break;
            if (script && script->Failed()) {
                exitCode = kScriptStepFailed;
                break;
            }

            if (capture && (++frame >= captureFrames || stop.Done())) {
                MakeFolderFor(options.screenshot);
                if (!stop.CheckReached() || !window->SaveScreenshot(options.screenshot))
                    exitCode = 1;
                break;
            }
            window->Present();
            if (stop.Done()) break;
            if (!capture && seconds > 0 && SecondsBetween(wallStart, Clock::now()) >= seconds)
                break;
            // A capture runs on virtual frames, as fast as they draw.
            if (!capture) pacer.Wait();
        }
        if (!capture && !stop.CheckReached()) exitCode = 1;
        render.GetRenderer().ReleaseGpu();
        // While the scene still stands: the report reads the shown screen, the squad and the
        // camera from it.
        eng::FinishPrefs();
        if (!WriteReport(options, SecondsBetween(wallStart, Clock::now()))) exitCode = 1;
    }
    return exitCode;
}

}  // namespace app
