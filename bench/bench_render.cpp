// Sprite drawing cost: N sprites through the renderer's whole path (projection, sorting by
// layer / order / height, batching, upload, draw) against a raw loop that fills the same
// vertex layout in submission order and draws it in one call. Frames end with glFinish, so
// the times include the (software) GPU's work. Runs on SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/log/log.h"
#include "engine/platform/desktop/desktop_window.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"

namespace {

constexpr glm::ivec2 kViewport{540, 960};

struct SpriteScene {
    std::vector<eng::Image> images;
    std::vector<eng::Sprite> sprites;
    std::vector<eng::SpriteDraw> draws;
};

eng::DesktopWindow* Window() {
    static std::unique_ptr<eng::DesktopWindow> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        eng::WindowOptions options;
        options.size = kViewport;
        options.vsync = false;
        return eng::DesktopWindow::Open(options);
    }();
    return window.get();
}

// N sprites of 8 images spread over the view, with layers, orders and heights to sort.
SpriteScene MakeScene(int n) {
    SpriteScene scene;
    scene.images.reserve(8);
    for (int i = 0; i < 8; ++i) {
        auto c = static_cast<uint8_t>(60 + i * 24);
        scene.images.push_back(
            {16, 16, std::vector<uint8_t>(16 * 16 * 4, c), "bench" + std::to_string(i), 0});
    }
    for (const eng::Image& image : scene.images)
        scene.sprites.push_back({&image, 0, 0, 16, 16, {0.5f, 0.5f}, 48.0f, image.path});
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-2.8f, 2.8f), z(-5.0f, 5.0f), h(0.0f, 2.0f),
        turn(0.0f, 360.0f);
    for (int i = 0; i < n; ++i) {
        eng::SpriteDraw d;
        d.sprite = &scene.sprites[static_cast<size_t>(i % 8)];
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
    const eng::TextureAtlas& atlas = r.Atlas();
    const glm::vec2 scale(1.0f / (5.0f * static_cast<float>(kViewport.x) / kViewport.y), 0.2f);
    vertices.resize(scene.draws.size() * 4);
    eng::Vertex* v = vertices.data();
    for (const eng::SpriteDraw& d : scene.draws) {
        const eng::Sprite& s = *d.sprite;
        const eng::AtlasRegion& region = *atlas.Find(*s.image);
        const auto& page = atlas.GetPage(region.page);
        float u0 = static_cast<float>(region.origin.x) / static_cast<float>(page.width);
        float u1 = static_cast<float>(region.origin.x + s.w) / static_cast<float>(page.width);
        float v0 = static_cast<float>(region.origin.y) / static_cast<float>(page.height);
        float v1 = static_cast<float>(region.origin.y + s.h) / static_cast<float>(page.height);
        const glm::mat4& m = d.transform;
        float hw = 0.5f * static_cast<float>(s.w) / s.pixelsPerUnit;
        float hh = 0.5f * static_cast<float>(s.h) / s.pixelsPerUnit;
        auto corner = [&](float lx, float ly, float u, float tv) {
            float wx = m[0][0] * lx + m[1][0] * ly + m[3][0];
            float wz = m[0][2] * lx + m[1][2] * ly + m[3][2];
            *v++ = {wx * scale.x, wz * scale.y, u, tv, 0xFFFFFFFFu};
        };
        corner(-hw, -hh, u0, v1);
        corner(hw, -hh, u1, v1);
        corner(hw, hh, u1, v0);
        corner(-hw, hh, u0, v0);
    }
    eng::GlDevice& device = r.Device();
    device.BeginPass(kViewport, eng::Color{0, 0, 0, 1});
    device.Upload(vertices.data(), vertices.size());
    device.DrawQuads(0, scene.draws.size(), 0, eng::BlendMode::Alpha);
    glFinish();
}

struct Fixture {
    SpriteScene scene;
    eng::Renderer renderer;
    std::vector<eng::Vertex> vertices;
    explicit Fixture(int n) : scene(MakeScene(n)) {
        for (const eng::Image& image : scene.images)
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
    using Clock = std::chrono::steady_clock;
    Clock::duration renderer{}, raw{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        RendererFrame(f.renderer, f.scene);
        auto t1 = Clock::now();
        RawFrame(f.renderer, f.scene, f.vertices);
        auto t2 = Clock::now();
        renderer += t1 - t0;
        raw += t2 - t1;
    }
    auto frames = static_cast<double>(state.iterations());
    double renderer_ms = std::chrono::duration<double, std::milli>(renderer).count() / frames;
    double raw_ms = std::chrono::duration<double, std::milli>(raw).count() / frames;
    state.counters["renderer_ms"] = renderer_ms;
    state.counters["raw_ms"] = raw_ms;
    state.counters["ratio"] = raw_ms > 0 ? renderer_ms / raw_ms : 0;
    state.counters["draw_calls"] = f.renderer.Stats().drawCalls;
}

BENCHMARK(BM_SpritesRenderer)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesRaw)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesRendererOverRaw)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
