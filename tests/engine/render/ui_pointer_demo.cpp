// A tiny test scene for the end-to-end pointer test: a window with an enabled button "Tap" and
// a disabled button "Off", and a logger that prints what the engine's pointer sees.
//   ui_pointer_demo [--seconds S]
// Prints one line per event on stdout, in screen pixels from the bottom left:
//   ready W H | down X Y | held X Y (when the held pointer moved) | up X Y | click NAME
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/desktop/desktop_window.h"
#include "engine/scene_render/camera.h"
#include "engine/scene_render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/widgets.h"

namespace {

struct PointerLogger : eng::Component {
    eng::Vec2 last{-1.0f};
    void Update() {
        const eng::PointerState& p = eng::Input::Pointer();
        if (p.down)
            Print("down", p.position);
        else if (p.held && p.position != last)
            Print("held", p.position);
        if (p.up) Print("up", p.position);
        last = p.position;
    }
    static void Print(const char* what, eng::Vec2 at) {
        std::printf("%s %.0f %.0f\n", what, static_cast<double>(at.x), static_cast<double>(at.y));
        std::fflush(stdout);
    }
};

// A button whose rectangle is given in screen pixels by its centre and size.
eng::ui::Button* MakeButton(eng::World& world, eng::GameObject* canvas, const std::string& name,
                            eng::Vec2 centre, eng::Vec2 size, eng::Color color) {
    eng::GameObject* o = world.CreateObject(name, canvas);
    float k = eng::ui::CanvasUnitsPerPixel();
    o->AddComponent<eng::ui::RectTransform>()->Place({0, 0}, centre * k, size * k);
    o->AddComponent<eng::ui::Image>()->color = color;
    auto* button = o->AddComponent<eng::ui::Button>();
    button->AddListener([name] {
        std::printf("click %s\n", name.c_str());
        std::fflush(stdout);
    });
    return button;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 30;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--seconds") seconds = std::atof(argv[++i]);

    eng::WindowOptions options;
    options.title = "Dusk Patrol UI pointer test";
    options.size = {400, 600};
    options.resizable = false;
    auto window = eng::DesktopWindow::Open(options);
    if (!window) return 1;
    {
        eng::World world;
        world.System<eng::RenderSystem>().UseGpu(true);
        world.CreateObject("Main Camera")->AddComponent<eng::Camera>()->background = {0.1f, 0.1f,
                                                                                      0.2f, 1.0f};
        world.CreateObject("Pointer")->AddComponent<PointerLogger>();
        eng::GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<eng::ui::Canvas>();
        MakeButton(world, canvas, "Tap", {100, 450}, {100, 100}, {0.2f, 0.8f, 0.2f, 1.0f});
        MakeButton(world, canvas, "Off", {300, 450}, {100, 100}, {0.8f, 0.2f, 0.2f, 1.0f})
            ->interactable = false;

        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        bool ready = false;
        while (window->PollEvents()) {
            auto now = std::chrono::steady_clock::now();
            world.Frame(std::chrono::duration<float>(now - last).count());
            last = now;
            window->Present();
            if (!ready) {
                std::printf("ready %d %d\n", window->DrawableSize().x, window->DrawableSize().y);
                std::fflush(stdout);
                ready = true;
            }
            if (std::chrono::duration<double>(now - start).count() > seconds) break;
        }
        world.System<eng::RenderSystem>().GetRenderer().ReleaseGpu();
    }
    return 0;
}
