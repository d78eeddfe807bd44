// Sprite drawing cost: N sprites through the renderer's whole path (projection, sorting by
// layer / order / height, batching, upload, draw) against a raw loop that fills the same
// vertex layout in submission order and draws it in one call. Frames end with glFinish, so
// the times include the (software) GPU's work. Runs on SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "bench/raw_sprites.h"
#include "engine/log/log.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"

namespace {

constexpr glm::ivec2 kViewport = bench::kRawViewport;

struct SpriteScene {
    bench::TestArt art{"bench"};
    std::vector<eng::SpriteDraw> draws;
};

eng::DesktopWindow* Window() {
    return bench::OffscreenWindow();
}

// N sprites of 8 images spread over the view, with layers, orders and heights to sort.
SpriteScene MakeScene(int n) {
    SpriteScene scene;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-2.8f, 2.8f), z(-5.0f, 5.0f), h(0.0f, 2.0f),
        turn(0.0f, 360.0f);
    for (int i = 0; i < n; ++i) {
        eng::SpriteDraw d;
        d.sprite = &scene.art.sprites[static_cast<size_t>(i % 8)];
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(x(rng), h(rng), z(rng)));
        m = glm::rotate(m, glm::radians(turn(rng)), glm::vec3(0, 1, 0));
        d.transform = glm::rotate(m, glm::radians(90.0f), glm::vec3(1, 0, 0));
        d.sortingLayer = static_cast<int>(rng() % 3);
        d.orderInLayer = static_cast<int>(rng() % 5);
        scene.draws.push_back(d);
    }
    return scene;
}

void RendererFrame(eng::Renderer& r, const SpriteScene& scene) {
    r.BeginFrame(kViewport, eng::CameraView{});
    for (const eng::SpriteDraw& d : scene.draws)
        r.DrawSprite(d);
    r.EndFrame();
    glFinish();
}

// The least a frame can do: project each sprite into the vertex buffer as it comes.
void RawFrame(eng::Renderer& r, const SpriteScene& scene, std::vector<eng::Vertex>& vertices) {
    vertices.resize(scene.draws.size() * 4);
    eng::Vertex* v = vertices.data();
    for (const eng::SpriteDraw& d : scene.draws)
        bench::RawQuad(r.Atlas(), *d.sprite, d.transform, v);
    bench::DrawRaw(r, vertices);
}

struct Fixture {
    SpriteScene scene;
    eng::Renderer renderer;
    std::vector<eng::Vertex> vertices;
    explicit Fixture(int n) : scene(MakeScene(n)) {
        for (const eng::Image& image : scene.art.images)
            renderer.Preload(image);
        RendererFrame(renderer, scene);  // makes the GL objects and uploads the atlas
    }
    ~Fixture() { renderer.ReleaseGpu(); }
};

bool NeedWindow(benchmark::State& state) {
    if (Window()) return true;
    state.SkipWithError("no GL context from SDL's offscreen driver");
    return false;
}

void BM_SpritesRenderer(benchmark::State& state) {
    if (!NeedWindow(state)) return;
    Fixture f(static_cast<int>(state.range(0)));
    for (auto _ : state)
        RendererFrame(f.renderer, f.scene);
    state.counters["draw_calls"] = f.renderer.Stats().drawCalls;
    state.counters["sprites"] = static_cast<double>(state.range(0));
}

void BM_SpritesRaw(benchmark::State& state) {
    if (!NeedWindow(state)) return;
    Fixture f(static_cast<int>(state.range(0)));
    for (auto _ : state)
        RawFrame(f.renderer, f.scene, f.vertices);
    state.counters["draw_calls"] = 1;
    state.counters["sprites"] = static_cast<double>(state.range(0));
}

// Both paths in turns under the same conditions; reports each frame time and their ratio.
void BM_SpritesRendererOverRaw(benchmark::State& state) {
    if (!NeedWindow(state)) return;
    Fixture f(static_cast<int>(state.range(0)));
    bench::TimeAgainstRaw(
        state, "renderer", [&] { RendererFrame(f.renderer, f.scene); },
        [&] { RawFrame(f.renderer, f.scene, f.vertices); });
    state.counters["draw_calls"] = f.renderer.Stats().drawCalls;
}

BENCHMARK(BM_SpritesRenderer)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesRaw)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesRendererOverRaw)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
