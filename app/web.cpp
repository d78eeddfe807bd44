#include "app/web.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/startup.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/platform/web/web_audio.h"
#include "engine/platform/web/web_page.h"
#include "engine/resources/image.h"
#include "engine/resources/picture_index.h"
#include "engine/scene_render/render_system.h"
#include "engine/time/frame_clock.h"
#include "engine/time/time.h"
#include "engine/ui/ui_system.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// Where the packaged resources sit in the page's file system.
constexpr const char* kResources = "/resources";

// The pictures a run meets (the field, enemies, effects, pickups, the result panels) are taken
// into the atlas ahead of their first draw, a few each frame, once the second download has put
// them in place: decoded at first sight, each cost a phone's frame several milliseconds in the
// middle of a fight, in one frame of ten or twenty of a late level, as every new enemy kind or
// effect shows its frames one by one. They are taken from the first download's list of
// pictures, not from the sprite lists, because an enemy kind's list loads when the kind first
// comes. The skins are left to their
// first draw (seven skins would fill most of the atlas for the one that plays), as are the
// advertisement's frame and the shop's backdrop, pictures of 3 to 9 MiB that only their own
// screens show.
class PackAhead {
  public:
    // Lists the pictures once every file is in place, in name order.
    void List(const std::filesystem::path& sprites) {
        for (std::filesystem::path& file : eng::ListedPicturesUnder(sprites)) {
            const std::string name = file.lexically_relative(sprites).generic_string();
            if (name.rfind("Shop/", 0) == 0 || name.rfind("UI/AdFrame", 0) == 0) continue;
            todo_.push_back(std::move(file));
        }
        listed_ = true;
    }
    bool Listed() const { return listed_; }
    // Packs pictures until `budgetMs` of this frame are spent; at least one, so a slow phone
    // still gets through the list. The images are the ones the sprite lists load later: the
    // image cache knows each file once.
    void Step(eng::Renderer& renderer, double budgetMs) {
        const double until = emscripten_get_now() + budgetMs;
        while (next_ < todo_.size()) {
            if (const eng::Image* image = eng::LoadImage(todo_[next_++])) renderer.Preload(*image);
            if (emscripten_get_now() >= until) break;
        }
    }

  private:
    std::vector<std::filesystem::path> todo_;
    size_t next_ = 0;
    bool listed_ = false;
};

// Of each frame, what packing ahead may spend: a phone's frame at 30 fps has 33 ms, the game's
// own part of a busy one takes a few.
constexpr double kPackAheadMs = 3.0;

// Everything the frame loop needs lives for the rest of the page's life: the browser calls
// the loop after RunWeb has returned to it.
struct WebGame {
    std::unique_ptr<eng::WebPage> page;
    eng::World world;
    eng::FrameClock clock{Clock::now()};
    Clock::time_point start = Clock::now();
    bool drawn = false;
    bool paused = false;
    // The pictures the first screen does not show arrive after its first frame; until they are
    // in place the menu shows but takes no input, so no run starts without them.
    bool restArrived = false;
    // ?autopilot: the same player as the desktop's, its finger fed before each frame.
    std::optional<autopilot::Autopilot> pilot;
    PackAhead packAhead;
};

WebGame* g_game = nullptr;

// clang-format off
EM_JS(bool, DuskRestArrived, (), {
    return window.duskpatrol.rest === 'ready';
});
// clang-format on

// Sound may start only inside a user gesture: the first touch or click starts it.
void StartSound() {
    eng::web_audio::Start();
}

void Frame() {
    WebGame& game = *g_game;
    if (!game.restArrived) game.restArrived = DuskRestArrived();
    game.page->HoldEvents(!game.restArrived);
    game.page->PollEvents();
    const bool paused = game.page->Hidden();
    if (paused != game.paused) {
        game.paused = paused;
        eng::web_audio::SetSuspended(paused);
    }
    // A hidden page pauses a run of the game's own, so coming back shows the pause panel.
    eng::Input::SetFocused(!paused);
    const float dt = game.clock.Tick(Clock::now(), paused);
    if (game.pilot && !paused && game.restArrived) game.pilot->Feed(eng::Time::UnscaledNow());
    game.world.Frame(dt);
    if (game.restArrived && !paused) {
        if (!game.packAhead.Listed())
            game.packAhead.List(std::filesystem::path(kResources) / "Sprites");
        game.packAhead.Step(game.world.System<eng::RenderSystem>().GetRenderer(), kPackAheadMs);
    }
    if (!game.drawn) {
        game.drawn = true;
        EM_ASM({
            if (Module.duskFirstFrame) Module.duskFirstFrame();
        });
    }
}

// The address's query as a JSON array of [name, value] pairs.
// clang-format off
EM_JS(char*, DuskPageQuery, (), {
    var pairs = [];
    new URLSearchParams(window.location.search).forEach(function (v, k) { pairs.push([k, v]); });
    var text = JSON.stringify(pairs);
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(void, DuskPublishHeadless, (const char* report, int exitCode), {
    window.duskpatrol.headlessReport = UTF8ToString(report);
    window.duskpatrol.headlessExit = exitCode;
});
// clang-format on

constexpr const char* kPageScript = "/page.script";

}  // namespace

std::vector<std::string> PageArgs() {
    char* query = DuskPageQuery();
    auto pairs = nlohmann::json::parse(query ? query : "[]", nullptr, false);
    free(query);
    std::vector<std::string> args;
    if (!pairs.is_array()) return args;
    for (const auto& pair : pairs) {
        std::string name = pair.at(0).get<std::string>();
        std::string value = pair.at(1).get<std::string>();
        if (name == "script") {
            std::ofstream(kPageScript) << value;
            value = kPageScript;
        }
        args.push_back("--" + name);
        if (!value.empty()) args.push_back(value);
    }
    return args;
}

void PublishHeadlessReport(const Options& options, int exitCode) {
    std::ifstream in(options.report);
    std::stringstream text;
    text << in.rdbuf();
    DuskPublishHeadless(text.str().c_str(), exitCode);
}

int RunWeb(const Options& options) {
    auto page = eng::WebPage::Open("#canvas");
    if (!page) return 1;
    g_game = new WebGame();
    g_game->page = std::move(page);
    g_game->page->OnFirstGesture(StartSound);
    eng::web_audio::UseVibration();
    g_game->world.System<eng::RenderSystem>().UseGpu(true);

    Options webOptions = options;
    webOptions.resources = kResources;
    if (!StartGame(g_game->world, webOptions)) return 1;
    LoadDefaultFont();
    if (options.autopilot) {
        const auto now = static_cast<uint64_t>(Clock::now().time_since_epoch().count());
        g_game->pilot.emplace(options.seed.value_or(now));
        eng::LogMessage("autopilot: playing");
    }
    g_game->clock = eng::FrameClock(Clock::now());
    // The browser's animation frames pace the loop; this call does not return.
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}

}  // namespace app

// The page's test hook: the run report as JSON text, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* duskpatrol_report() {
    static std::string text;
    const double wall =
        app::g_game ? std::chrono::duration<double>(app::Clock::now() - app::g_game->start).count()
                    : 0.0;
    text = app::BuildReport(wall).dump();
    return text.c_str();
}

// The page's test hook: where the named widget's centre is, in the drawable's pixels from its
// bottom left, as "[x, y]"; "null" when no active widget has that name. A test taps it as a
// finger would.
extern "C" EMSCRIPTEN_KEEPALIVE const char* duskpatrol_locate(const char* name) {
    static std::string text;
    const std::optional<eng::Vec2> at = eng::ui::LocateWidget(name ? name : "");
    text = at ? nlohmann::json::array({at->x, at->y}).dump() : "null";
    return text.c_str();
}
