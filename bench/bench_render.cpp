// Sprite drawing cost: N sprites through the renderer's whole path (projection, sorting by
// layer / order / height, batching, upload, draw) against a raw loop that fills the same
// vertex layout in submission order and draws it in one call, and against SDL's own renderer on
// the same sorted quads. Frames end with glFinish, so
// the times include the (software) GPU's work. Runs on SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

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

// The same sorted quads drawn by SDL's own 2D renderer (SDL_RenderGeometry, one call for the
// lot, one texture holding the atlas page), against the engine's renderer, in turns within one
// run: each side gets the sprites already in draw order (sorting layer, order in layer, height),
// projects them itself and ends its frame with glFinish. Both draw into a small viewport, the
// same size on both sides, so that the software rasteriser's fill does not bury the build.
constexpr glm::ivec2 kPeerViewport{108, 192};

struct SdlPeer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::string name;
    // The engine's window and GL context, current again whenever the engine draws.
    SDL_Window* engineWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext engineContext = SDL_GL_GetCurrentContext();

    // A window and renderer of SDL's own on the offscreen driver, and the atlas page as one
    // texture; leaves the engine's context current again.
    SdlPeer(const eng::TextureAtlas& atlas, const std::vector<eng::Image>& images) {
        window = SDL_CreateWindow("peer", 0, 0, kPeerViewport.x, kPeerViewport.y,
                                  SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer) {
            SDL_RendererInfo info;
            if (SDL_GetRendererInfo(renderer, &info) == 0) name = info.name;
            const int size = eng::TextureAtlas::kPageSize;
            std::vector<uint8_t> page(static_cast<size_t>(size) * size * 4, 0);
            for (const eng::Image& image : images) {
                const eng::AtlasRegion& region = *atlas.Find(image);
                for (int y = 0; y < image.height; ++y)
                    std::copy_n(&image.rgba[static_cast<size_t>(y * image.width * 4)],
                                image.width * 4,
                                &page[(static_cast<size_t>(region.origin.y + y) * size +
                                       static_cast<size_t>(region.origin.x)) *
                                      4]);
            }
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                        size, size);
            if (texture) {
                SDL_UpdateTexture(texture, nullptr, page.data(), size * 4);
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            }
        }
        UseEngine();
    }
    ~SdlPeer() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        UseEngine();
    }
    void UseEngine() const {
        if (engineWindow) SDL_GL_MakeCurrent(engineWindow, engineContext);
    }
    bool Ready() const { return texture != nullptr; }

    // The frame's CPU half: the quads projected into SDL's vertices and handed to
    // SDL_RenderGeometry, which queues them (SDL batches its calls until the flush).
    void Build(const eng::TextureAtlas& atlas, const std::vector<eng::SpriteDraw>& draws) {
        vertices.resize(draws.size() * 4);
        if (indices.size() != draws.size() * 6) {
            indices.clear();
            for (int q = 0; q < static_cast<int>(draws.size()); ++q)
                for (int k : {0, 1, 2, 0, 2, 3})
                    indices.push_back(q * 4 + k);
        }
        // Clip space as the engine's size-5 camera sees it, then SDL's pixels (y down).
        const float sx = 1.0f / (5.0f * static_cast<float>(kPeerViewport.x) / kPeerViewport.y);
        const float w = static_cast<float>(kPeerViewport.x),
                    h = static_cast<float>(kPeerViewport.y);
        const auto& page = atlas.GetPage(0);
        const float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
        SDL_Vertex* v = vertices.data();
        for (const eng::SpriteDraw& d : draws) {
            const eng::Sprite& s = *d.sprite;
            const eng::AtlasRegion& region = *atlas.Find(*s.image);
            const float u0 = static_cast<float>(region.origin.x) / pw;
            const float u1 = static_cast<float>(region.origin.x + s.w) / pw;
            const float v0 = static_cast<float>(region.origin.y) / ph;
            const float v1 = static_cast<float>(region.origin.y + s.h) / ph;
            const float hw = 0.5f * static_cast<float>(s.w) / s.pixelsPerUnit;
            const float hh = 0.5f * static_cast<float>(s.h) / s.pixelsPerUnit;
            const glm::mat4& m = d.transform;
            auto corner = [&](float lx, float ly, float u, float tv) {
                const float cx = (m[0][0] * lx + m[1][0] * ly + m[3][0]) * sx;
                const float cy = (m[0][2] * lx + m[1][2] * ly + m[3][2]) * 0.2f;
                *v++ = {{(cx * 0.5f + 0.5f) * w, (0.5f - cy * 0.5f) * h},
                        {255, 255, 255, 255},
                        {u, tv}};
            };
            corner(-hw, -hh, u0, v1);
            corner(hw, -hh, u1, v1);
            corner(hw, hh, u1, v0);
            corner(-hw, hh, u0, v0);
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
    }
    // The GPU half: the queue sent to GL, and the wait for it.
    void Submit() {
        SDL_RenderFlush(renderer);
        glFinish();
    }
};

// The draw order the engine's renderer sorts into, for the side that does not sort.
std::vector<eng::SpriteDraw> Sorted(std::vector<eng::SpriteDraw> draws) {
    std::stable_sort(draws.begin(), draws.end(),
                     [](const eng::SpriteDraw& a, const eng::SpriteDraw& b) {
                         if (a.sortingLayer != b.sortingLayer)
                             return a.sortingLayer < b.sortingLayer;
                         if (a.orderInLayer != b.orderInLayer)
                             return a.orderInLayer < b.orderInLayer;
                         return a.transform[3][1] < b.transform[3][1];
                     });
    return draws;
}

// Ratios are engine / SDL, so below 1 the engine is the faster.
void BM_PeerSpriteFrame(benchmark::State& state) {
    if (!NeedWindow(state)) return;
    Fixture f(static_cast<int>(state.range(0)));
    f.scene.draws = Sorted(std::move(f.scene.draws));
    SdlPeer sdl(f.renderer.Atlas(), f.scene.art.images);
    if (!sdl.Ready()) {
        state.SkipWithError(("no SDL renderer: " + std::string(SDL_GetError())).c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    // Each side's build (its CPU half, before any GL call) and its whole frame.
    Clock::duration ourBuild{}, ourFrame{}, sdlBuild{}, sdlFrame{};
    auto ours = [&] {
        sdl.UseEngine();
        const auto t0 = Clock::now();
        f.renderer.BeginFrame(kPeerViewport, eng::CameraView{});
        for (const eng::SpriteDraw& d : f.scene.draws)
            f.renderer.DrawSprite(d);
        f.renderer.Build();
        const auto t1 = Clock::now();
        f.renderer.Submit();
        glFinish();
        ourBuild += t1 - t0;
        ourFrame += Clock::now() - t0;
    };
    auto theirs = [&] {
        const auto t0 = Clock::now();
        sdl.Build(f.renderer.Atlas(), f.scene.draws);
        const auto t1 = Clock::now();
        sdl.Submit();
        sdlBuild += t1 - t0;
        sdlFrame += Clock::now() - t0;
    };
    for (int i = 0; i < 5; ++i) {
        ours();
        theirs();
    }
    ourBuild = ourFrame = sdlBuild = sdlFrame = {};
    for (auto _ : state) {
        ours();
        theirs();
    }
    const auto n = static_cast<double>(state.iterations());
    auto ms = [n](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / n;
    };
    state.counters["engine_build_ms"] = ms(ourBuild);
    state.counters["sdl_build_ms"] = ms(sdlBuild);
    state.counters["build_ratio"] = ms(sdlBuild) > 0 ? ms(ourBuild) / ms(sdlBuild) : 0;
    state.counters["engine_frame_ms"] = ms(ourFrame);
    state.counters["sdl_frame_ms"] = ms(sdlFrame);
    state.counters["frame_ratio"] = ms(sdlFrame) > 0 ? ms(ourFrame) / ms(sdlFrame) : 0;
    state.SetLabel("SDL renderer: " + sdl.name);
    sdl.UseEngine();
}

BENCHMARK(BM_PeerSpriteFrame)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesRenderer)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesRaw)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesRendererOverRaw)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
