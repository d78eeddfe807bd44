// A sprite's quad against the plain formula it comes from: the renderer sums each corner one
// scalar at a time and drops far-off sprites on a cheap bound before working out the corners,
// and neither may change a bit of what is drawn or which sprites are dropped.
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/log/log.h"
#include "engine/render/renderer.h"

namespace eng {
namespace {

Image Solid(int w, int h, std::string name, uint32_t id) {
    return Image{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h) * 4, 200), std::move(name),
                 id};
}

struct Expected {
    bool drawn = false;
    Vertex v[4]{};
};

// The quad as the renderer has always defined it: glm's matrix products, and a quad dropped
// when all four corners lie past one edge of the view (a NaN corner keeps it) or its colour
// packs to zero.
Expected Reference(Renderer& r, const CameraView& camera, glm::ivec2 viewport, const Sprite& sprite,
                   const glm::mat4& m, const Color& color, bool flipX) {
    Expected out;
    const AtlasRegion* region = r.Atlas().Find(*sprite.image);
    if (region == nullptr || region->page < 0 || sprite.w <= 0 || sprite.h <= 0) return out;
    float aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
    float half_height = std::max(camera.size, 1e-6f);
    glm::vec2 scale(1.0f / (half_height * aspect), 1.0f / half_height);
    glm::mat2 axes(m[0][0], m[0][2], m[1][0], m[1][2]);
    glm::vec2 origin(m[3][0], m[3][2]);
    float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.0f;
    glm::vec2 size = glm::vec2(static_cast<float>(sprite.w), static_cast<float>(sprite.h)) / ppu;
    float x0 = -sprite.pivot.x * size.x, x1 = x0 + size.x;
    float y0 = -sprite.pivot.y * size.y, y1 = y0 + size.y;
    if (flipX) {
        x0 = -x0;
        x1 = -x1;
    }
    glm::mat2 a(axes[0] * scale, axes[1] * scale);
    glm::vec2 b = (origin - camera.position) * scale;
    const glm::vec2 c[4] = {a * glm::vec2(x0, y0) + b, a * glm::vec2(x1, y0) + b,
                            a * glm::vec2(x1, y1) + b, a * glm::vec2(x0, y1) + b};
    auto all = [&c](auto&& test) { return test(c[0]) && test(c[1]) && test(c[2]) && test(c[3]); };
    if (all([](glm::vec2 p) { return p.x < -1.0f; }) ||
        all([](glm::vec2 p) { return p.x > 1.0f; }) ||
        all([](glm::vec2 p) { return p.y < -1.0f; }) || all([](glm::vec2 p) { return p.y > 1.0f; }))
        return out;
    const uint32_t rgba = PackPremultiplied(color);
    if (rgba == 0) return out;
    const TextureAtlas::Page& page = r.Atlas().GetPage(region->page);
    float iw = 1.0f / static_cast<float>(page.width), ih = 1.0f / static_cast<float>(page.height);
    float u0 = static_cast<float>(region->origin.x + sprite.x) * iw;
    float u1 = static_cast<float>(region->origin.x + sprite.x + sprite.w) * iw;
    float v_top = static_cast<float>(region->origin.y + sprite.y) * ih;
    float v_bottom = static_cast<float>(region->origin.y + sprite.y + sprite.h) * ih;
    out.drawn = true;
    out.v[0] = {c[0].x, c[0].y, u0, v_bottom, rgba};
    out.v[1] = {c[1].x, c[1].y, u1, v_bottom, rgba};
    out.v[2] = {c[2].x, c[2].y, u1, v_top, rgba};
    out.v[3] = {c[3].x, c[3].y, u0, v_top, rgba};
    return out;
}

// Seeded random sprites of every shape: turned about any axis, scaled (mirrored, flattened,
// huge), placed anywhere from the middle of the view to far off it and often right on an
// edge, now and then with an infinite or NaN entry, in runs of one colour or changing ones,
// through cameras of any size and aspect.
// Each frame submits them with rising order in layer, so the built frame keeps submission
// order and every expected quad can be matched to its place.
TEST(RenderSpriteQuadsTest, CornersAndDropsMatchThePlainFormulaBitForBit) {
    Image big = Solid(64, 48, "big", 1), small = Solid(5, 3, "small", 2);
    Image empty{8, 8, {}, "empty", 3};
    std::vector<Sprite> sprites = {
        {&big, 0, 0, 64, 48, {0.5f, 0.5f}, 32.0f, "centre"},
        {&big, 10, 4, 20, 30, {0.0f, 0.0f}, 100.0f, "corner pivot"},
        {&big, 3, 7, 11, 2, {1.3f, -0.4f}, 0.0f, "pivot outside, default scale"},
        {&small, 0, 0, 5, 3, {0.5f, 0.0f}, 1.0f, "large in the world"},
        {&small, 1, 1, 2, 1, {0.25f, 0.75f}, 1e-3f, "huge"},
        {&big, 0, 0, 0, 10, {0.5f, 0.5f}, 16.0f, "no width"},
        {&empty, 0, 0, 8, 8, {0.5f, 0.5f}, 16.0f, "no pixels"},
    };
    SetLogEcho(false);  // the image without pixels is reported once
    Renderer r;
    r.Preload(big);
    r.Preload(small);
    std::mt19937 rng(2024);
    auto uniform = [&rng](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto chance = [&rng](double p) { return std::bernoulli_distribution(p)(rng); };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    int drawn = 0, dropped = 0;
    for (int frame = 0; frame < 60; ++frame) {
        glm::ivec2 viewport(static_cast<int>(uniform(1, 2000)), static_cast<int>(uniform(1, 2000)));
        CameraView camera;
        camera.position = {uniform(-50, 50), uniform(-50, 50)};
        camera.size = chance(0.05) ? 0.0f : uniform(0.5f, 40.0f);
        float aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
        glm::vec2 half_view(std::max(camera.size, 1e-6f) * aspect, std::max(camera.size, 1e-6f));
        r.BeginFrame(viewport, camera);
        std::vector<Expected> expected;
        Color color;
        for (int i = 0; i < 400; ++i) {
            const Sprite& sprite = sprites[rng() % sprites.size()];
            // Where: near the view's edges (in units of the half view) or far beyond.
            glm::vec2 at = chance(0.6) ? glm::vec2(uniform(-1.3f, 1.3f), uniform(-1.3f, 1.3f))
                                       : glm::vec2(uniform(-40, 40), uniform(-40, 40));
            if (chance(0.3)) at[static_cast<int>(rng() % 2)] = chance(0.5) ? 1.0f : -1.0f;
            glm::vec3 position(camera.position.x + at.x * half_view.x, uniform(-3, 3),
                               camera.position.y + at.y * half_view.y);
            glm::quat turn = glm::angleAxis(
                uniform(-7, 7),
                glm::normalize(glm::vec3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)) +
                               glm::vec3(0, 1e-3f, 0)));
            glm::vec3 size(uniform(-4, 4), uniform(-4, 4), uniform(-4, 4));
            if (chance(0.05)) size = glm::vec3(uniform(1e3f, 1e6f));
            if (chance(0.03)) size.x = 0.0f;
            glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(turn) *
                          glm::scale(glm::mat4(1.0f), size);
            if (chance(0.02))
                m[static_cast<int>(rng() % 4)][static_cast<int>(rng() % 3)] =
                    chance(0.5) ? nan : inf;
            if (chance(0.01)) m[3][0] = -inf;
            // Runs of one colour, as a crowd of plain sprites has, and fresh ones between.
            if (chance(0.4))
                color = {uniform(0, 1), uniform(0, 1), uniform(0, 1),
                         chance(0.05) ? 0.0f : uniform(0, 1.2f)};
            bool flip = chance(0.3);
            Expected e = Reference(r, camera, viewport, sprite, m, color, flip);
            if (e.drawn) expected.push_back(e);
            r.DrawSprite(sprite, m, color, flip, 0, i, BlendMode::Alpha);
        }
        r.Build();
        const std::vector<Vertex>& v = r.FrameVertices();
        ASSERT_EQ(v.size(), expected.size() * 4) << "frame " << frame;
        for (size_t q = 0; q < expected.size(); ++q)
            ASSERT_EQ(std::memcmp(&v[q * 4], expected[q].v, sizeof expected[q].v), 0)
                << "frame " << frame << ", quad " << q;
        drawn += static_cast<int>(expected.size());
        dropped += 400 - static_cast<int>(expected.size());
    }
    // Both outcomes must be well represented for the comparison to mean anything.
    EXPECT_GT(drawn, 3000);
    EXPECT_GT(dropped, 3000);
    SetLogEcho(true);
}

// The renderer remembers which atlas region an image has across frames; an image that is
// replaced by another at the same address (another id) must get its own region, as the atlas
// packs it afresh, and not the remembered one.
TEST(RenderSpriteQuadsTest, AnImageReplacedAtTheSameAddressIsPackedAfresh) {
    Image image = Solid(4, 4, "first", 10);
    Sprite sprite{&image, 0, 0, 4, 4, {0.5f, 0.5f}, 4.0f, "s"};
    Renderer r;
    auto first_u = [&r, &sprite] {
        r.BeginFrame({100, 100}, CameraView{});
        r.DrawSprite(sprite, glm::mat4(1.0f), Color{1, 1, 1, 1}, false, 0, 0, BlendMode::Alpha);
        r.Build();
        return r.FrameVertices().at(0).u;
    };
    const float before = first_u();
    EXPECT_EQ(first_u(), before);  // the same image keeps its place
    image = Solid(4, 4, "second", 11);
    const float after = first_u();
    EXPECT_NE(after, before);
    const AtlasRegion* region = r.Atlas().Find(image);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(after, static_cast<float>(region->origin.x) *
                         (1.0f / static_cast<float>(r.Atlas().GetPage(region->page).width)));
}

}  // namespace
}  // namespace eng
