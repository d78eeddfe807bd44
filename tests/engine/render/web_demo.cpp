// The renderer's test scene in a browser canvas through WebGL 1: the smoke check that the
// GLES2 renderer keeps to what WebGL 1 allows (16-bit indices, no vertex array objects,
// non-power-of-two textures without mipmaps or repeat, precision qualifiers).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <memory>

#include "engine/log/log.h"
#include "engine/platform/web/webgl_context.h"
#include "engine/render/renderer.h"
#include "tests/engine/render/demo_scene.h"

namespace {

struct App {
    eng::Renderer renderer;
    std::unique_ptr<eng::test::DemoScene> scene;
    double lastTime = 0;
    int frames = 0;
};

App* app = nullptr;

// The canvas's backing store follows its CSS size at the device's pixel ratio.
glm::ivec2 FitCanvas() {
    double css_w = 0, css_h = 0;
    emscripten_get_element_css_size("#canvas", &css_w, &css_h);
    double ratio = emscripten_get_device_pixel_ratio();
    glm::ivec2 size(static_cast<int>(css_w * ratio + 0.5), static_cast<int>(css_h * ratio + 0.5));
    size = glm::max(size, glm::ivec2(1));
    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    if (w != size.x || h != size.y) emscripten_set_canvas_element_size("#canvas", size.x, size.y);
    return size;
}

void Frame() {
    double now = emscripten_get_now();
    float dt = app->lastTime > 0 ? static_cast<float>((now - app->lastTime) / 1000.0) : 0.0f;
    app->lastTime = now;
    app->scene->Update(std::min(dt, 1.0f / 3.0f));
    app->scene->Draw(app->renderer, FitCanvas());
    if (++app->frames == 30) {
        const eng::FrameStats& s = app->renderer.Stats();
        eng::LogMessage("web_demo: 30 frames, " + std::to_string(s.drawCalls) + " draw calls");
    }
}

}  // namespace

int main() {
    if (eng::CreateWebGlContext("#canvas") == 0) {
        eng::LogError("web_demo: no WebGL 1 context");
        return 1;
    }
    app = new App();
    app->scene =
        std::make_unique<eng::test::DemoScene>(app->renderer, "/Fonts/DejaVuSans-Bold.ttf");
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
