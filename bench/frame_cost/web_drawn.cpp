// The stress scene drawn through WebGL, one frame per animation frame of the page: the page
// (frame_cost.html) calls frame_cost_drawn_open once and frame_cost_drawn_frame from each
// requestAnimationFrame, and times the frames as the browser shows them, drawing included.
#include <emscripten/emscripten.h>

#include <memory>

#include "bench/stress_scene.h"
#include "engine/core/world.h"
#include "engine/platform/web/web_page.h"

namespace {

std::unique_ptr<eng::WebPage> g_page;
std::unique_ptr<bench::StressScene> g_scene;

}  // namespace

// 1 once the scene is up on the page's canvas; 0 when WebGL or the game did not start.
extern "C" EMSCRIPTEN_KEEPALIVE int frame_cost_drawn_open(int enemies) {
    g_page = eng::WebPage::Open("#canvas");
    if (!g_page) return 0;
    g_page->PollEvents();  // the canvas at its on-page size before the scene measures it
    bench::StressLoad load;
    load.enemies = enemies;
    load.gpu = true;
    g_scene = std::make_unique<bench::StressScene>(load);
    return g_scene->Ok() ? 1 : 0;
}

// One upkeep and one frame of the scene, drawn to the canvas at the page's pixel size.
extern "C" EMSCRIPTEN_KEEPALIVE void frame_cost_drawn_frame() {
    if (!g_scene) return;
    g_page->PollEvents();
    g_scene->Maintain();
    g_scene->Frame();
}
