#pragma once
// What the two sprite benchmarks share: the offscreen window, eight plain 16 x 16 test images
// with their sprites, and the raw loop's yardstick, which projects a sprite straight into the
// renderer's vertex layout and draws the lot in one call.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/platform/desktop/desktop_window.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"

namespace bench {

inline constexpr glm::ivec2 kRawViewport{540, 960};

// One window for every benchmark of the process; none when no GL context can be made.
inline eng::DesktopWindow* OffscreenWindow() {
    static std::unique_ptr<eng::DesktopWindow> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        eng::WindowOptions options;
        options.size = kRawViewport;
        options.vsync = false;
        return eng::DesktopWindow::Open(options);
    }();
    return window.get();
}

// Eight grey squares of 16 x 16 pixels at 48 pixels per unit, named prefix0..prefix7.
struct TestArt {
    std::vector<eng::Image> images;
    std::vector<eng::Sprite> sprites;

    explicit TestArt(const std::string& prefix) {
        images.reserve(8);
        for (int i = 0; i < 8; ++i) {
            auto c = static_cast<uint8_t>(60 + i * 24);
            images.push_back(
                {16, 16, std::vector<uint8_t>(16 * 16 * 4, c), prefix + std::to_string(i), 0});
        }
        for (const eng::Image& image : images)
            sprites.push_back({&image, 0, 0, 16, 16, {0.5f, 0.5f}, 48.0f, image.path});
    }
};

// The least a frame can do for one sprite: its four corners, projected through the default
// size-5 camera, written at v as they come.
inline void RawQuad(const eng::TextureAtlas& atlas, const eng::Sprite& s, const glm::mat4& m,
                    eng::Vertex*& v) {
    const glm::vec2 scale(1.0f / (5.0f * static_cast<float>(kRawViewport.x) / kRawViewport.y),
                          0.2f);
    const eng::AtlasRegion& region = *atlas.Find(*s.image);
    const auto& page = atlas.GetPage(region.page);
    float u0 = static_cast<float>(region.origin.x) / static_cast<float>(page.width);
    float u1 = static_cast<float>(region.origin.x + s.w) / static_cast<float>(page.width);
    float v0 = static_cast<float>(region.origin.y) / static_cast<float>(page.height);
    float v1 = static_cast<float>(region.origin.y + s.h) / static_cast<float>(page.height);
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

// The raw frame's GPU half: one upload, one draw call, and the wait for the GPU.
inline void DrawRaw(eng::Renderer& r, const std::vector<eng::Vertex>& vertices) {
    eng::GlDevice& device = r.Device();
    device.BeginPass(kRawViewport, eng::Color{0, 0, 0, 1});
    device.Upload(vertices.data(), vertices.size());
    device.DrawQuads(0, vertices.size() / 4, 0, eng::BlendMode::Alpha);
    glFinish();
}

// Times a path against the raw loop in turns under the same conditions and reports both mean
// frame times (`name`_ms and raw_ms) and their ratio.
template <class Frame, class Raw>
void TimeAgainstRaw(benchmark::State& state, const std::string& name, Frame frame, Raw raw) {
    using Clock = std::chrono::steady_clock;
    Clock::duration framed{}, rawed{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        frame();
        const auto t1 = Clock::now();
        raw();
        const auto t2 = Clock::now();
        framed += t1 - t0;
        rawed += t2 - t1;
    }
    const auto frames = static_cast<double>(state.iterations());
    const double frameMs = std::chrono::duration<double, std::milli>(framed).count() / frames;
    const double rawMs = std::chrono::duration<double, std::milli>(rawed).count() / frames;
    state.counters[name + "_ms"] = frameMs;
    state.counters["raw_ms"] = rawMs;
    state.counters["ratio"] = rawMs > 0 ? frameMs / rawMs : 0;
}

}  // namespace bench
