// The renderer's test scene in a desktop window.
//   render_demo [--window WxH] [--fullscreen] [--screenshot FILE] [--frames N] [--font TTF]
// With --screenshot it draws N frames (default 30) at a fixed 1/60 s, saves the last as a PNG
// and exits; it works in a window and with SDL_VIDEODRIVER=offscreen.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/log/log.h"
#include "engine/platform/desktop/desktop_window.h"
#include "tests/engine/render/demo_scene.h"

namespace {

struct Options {
    eng::WindowOptions window;
    std::string screenshot;
    int frames = 30;
    std::string font = DUSK_RESOURCES_DIR "/Fonts/DejaVuSans-Bold.ttf";
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool has_value = i + 1 < argc;
        if (a == "--screenshot" && has_value) {
            o.screenshot = argv[++i];
        } else if (a == "--frames" && has_value) {
            o.frames = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--font" && has_value) {
            o.font = argv[++i];
        } else if (a == "--window" && has_value) {
            int w = 0, h = 0;
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return false;
            o.window.size = {w, h};
        } else if (a == "--fullscreen") {
            o.window.fullscreen = true;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: render_demo [--window WxH] [--fullscreen] [--screenshot FILE] "
                     "[--frames N] [--font TTF]\n");
        return 2;
    }
    options.window.title = "Dusk Patrol renderer";
    auto window = eng::DesktopWindow::Open(options.window);
    if (!window) return 1;
    eng::LogMessage("render_demo: " + window->GlVersion());

    eng::Renderer renderer;
    eng::test::DemoScene scene(renderer, options.font);
    bool capture = !options.screenshot.empty();
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; window->PollEvents(); ++frame) {
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A capture is reproducible: fixed steps, whatever the machine's speed.
        if (capture) dt = 1.0f / 60.0f;
        if (!window->Paused()) scene.Update(std::min(dt, 1.0f / 3.0f));
        scene.Draw(renderer, window->DrawableSize());
        if (capture && frame + 1 >= options.frames) {
            bool saved = window->SaveScreenshot(options.screenshot);
            renderer.ReleaseGpu();
            return saved ? 0 : 1;
        }
        window->Present();
    }
    renderer.ReleaseGpu();
    return 0;
}
