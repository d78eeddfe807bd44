// The renderer's CPU half: sorting, batching and coordinates, built without a GL context.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "tests/engine/same_frame.h"

namespace eng {
namespace {

Image Solid(int w, int h, uint8_t r, std::string name) {
    Image image{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h) * 4, 255), std::move(name),
                0};
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        image.rgba[i] = r;
    return image;
}

Sprite Whole(const Image& image, float ppu) {
    return Sprite{&image, 0, 0, image.width, image.height, {0.5f, 0.5f}, ppu, image.path};
}

TEST(RenderBatchTest, DrawCallsBreakOnlyOnPageOrBlendChange) {
    Image a = Solid(4, 4, 1, "a"), b = Solid(4, 4, 2, "b");
    Image big = Solid(2040, 2040, 3, "big");  // fills a page of its own
    Sprite sa = Whole(a, 4), sb = Whole(b, 4), sbig = Whole(big, 4);
    Renderer r;
    r.Preload(a);
    r.Preload(b);
    r.Preload(big);
    ASSERT_EQ(r.Atlas().PageCount(), 2);
    auto draw = [&r](const Sprite& s, int order, BlendMode blend = BlendMode::Alpha) {
        SpriteDraw d;
        d.sprite = &s;
        d.orderInLayer = order;
        d.blend = blend;
        r.DrawSprite(d);
    };
    r.BeginFrame({100, 100}, CameraView{});
    for (int i = 0; i < 50; ++i)
        draw(i % 2 ? sa : sb, i);  // two images, one page
    EXPECT_EQ(r.Build().batches, 1);

    r.BeginFrame({100, 100}, CameraView{});
    draw(sa, 0);
    draw(sbig, 1);
    draw(sb, 2);
    draw(sa, 3, BlendMode::Additive);
    draw(sb, 4, BlendMode::Additive);
    EXPECT_EQ(r.Build().batches, 4);  // page 0, page 1, page 0, page 0 additive
}

// A solid picture drawn see-through at full alpha cannot show what is below, so it is drawn
// without blending; anything that could let the screen through keeps the mode it asked for.
TEST(RenderBatchTest, OnlySolidPicturesAtFullAlphaSkipBlending) {
    Image solid = Solid(4, 4, 1, "solid");
    Image holed = Solid(4, 4, 2, "holed");
    holed.rgba[3 + 4 * 5] = 0;  // one clear pixel inside
    Image soft = Solid(4, 4, 3, "soft");
    soft.rgba[3] = 200;  // one half-clear corner pixel
    Sprite ssolid = Whole(solid, 4), sholed = Whole(holed, 4), ssoft = Whole(soft, 4);
    struct Case {
        const char* what;
        const Sprite* sprite;  // nullptr: a world quad of the atlas's white
        float alpha;
        BlendMode asked, drawn;
    } cases[] = {
        {"solid, full alpha", &ssolid, 1.0f, BlendMode::Alpha, BlendMode::Opaque},
        {"solid, faded", &ssolid, 0.99f, BlendMode::Alpha, BlendMode::Alpha},
        {"solid, additive", &ssolid, 1.0f, BlendMode::Additive, BlendMode::Additive},
        {"a clear pixel", &sholed, 1.0f, BlendMode::Alpha, BlendMode::Alpha},
        {"a soft pixel", &ssoft, 1.0f, BlendMode::Alpha, BlendMode::Alpha},
        {"white quad", nullptr, 1.0f, BlendMode::Alpha, BlendMode::Opaque},
        {"white quad, a faded corner", nullptr, 0.5f, BlendMode::Alpha, BlendMode::Alpha},
    };
    for (const Case& c : cases) {
        Renderer r;
        r.BeginFrame({100, 100}, CameraView{});
        if (c.sprite) {
            SpriteDraw d;
            d.sprite = c.sprite;
            d.color.a = c.alpha;
            d.blend = c.asked;
            r.DrawSprite(d);
        } else {
            WorldQuad q;
            q.corners = {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)};
            q.colors.fill(Color{1, 1, 1, 1});
            q.colors[3].a = c.alpha;
            q.blend = c.asked;
            r.DrawWorldQuad(q);
        }
        r.Build();
        ASSERT_EQ(r.FrameBatches().size(), 1u) << c.what;
        EXPECT_EQ(r.FrameBatches()[0].blend, c.drawn) << c.what;
    }
}

TEST(RenderBatchTest, WorldSortsAndUiFollowsInSubmissionOrder) {
    Image image = Solid(4, 4, 1, "a");
    Sprite s = Whole(image, 4);
    Renderer r;
    r.BeginFrame({100, 100}, CameraView{});
    // Tag each quad by its x position, then read the built order back.
    auto world = [&](float x, int layer, int order, float height) {
        SpriteDraw d;
        d.sprite = &s;
        d.transform = glm::translate(glm::mat4(1.0f), glm::vec3(x, height, 0.0f));
        d.sortingLayer = layer;
        d.orderInLayer = order;
        r.DrawSprite(d);
    };
    UiImage ui;
    ui.rect = {0, 0, 10, 10};
    r.DrawUiImage(ui);  // UI first in code, still after the world
    world(0.5f, 1, 0, 0.0f);
    world(0.1f, 0, 2, -3.0f);
    world(0.4f, 0, 2, 7.0f);
    world(0.2f, 0, 2, 0.0f);
    world(0.3f, 0, 2, 0.0f);  // ties keep submission order
    world(0.0f, 0, -1, 9.0f);
    r.Build();
    const auto& v = r.FrameVertices();
    ASSERT_EQ(v.size(), 7u * 4);
    std::vector<int> order;
    for (size_t q = 0; q < 6; ++q) {
        float centre = (v[q * 4].x + v[q * 4 + 2].x) * 0.5f;  // clip x = world x / 5
        order.push_back(static_cast<int>(std::lround(centre * 50.0f)));
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_LT(v[6 * 4].x, -0.9f);  // the UI quad, at the canvas's left edge
}

// The view is x, z in -5..5 (size 5, a square viewport); the sprite is a unit square lying flat.
// Quads wholly past one edge are dropped, any overlap keeps them, and so does a turn that
// swings a corner back in; so is a colour that packs to nothing.
TEST(RenderBatchTest, QuadsOutsideTheViewOrWithoutColourAreDropped) {
    Image image = Solid(4, 4, 9, "unit");
    Sprite sprite = Whole(image, 4);
    struct Case {
        const char* what;
        glm::vec2 at;  // world x, z
        float turn;    // degrees about the up axis
        float alpha;
        bool drawn;
    };
    const Case cases[] = {
        {"in the middle", {0, 0}, 0, 1, true},
        {"over the right edge", {5.4f, 0}, 0, 1, true},
        {"past the right edge", {5.6f, 0}, 0, 1, false},
        {"past the left edge", {-5.6f, 0}, 0, 1, false},
        {"past the top", {0, 5.6f}, 0, 1, false},
        {"past the bottom", {0, -5.6f}, 0, 1, false},
        {"past a corner", {5.6f, 5.6f}, 0, 1, false},
        {"turned so a corner reaches in", {5.6f, 0}, 45, 1, true},
        {"fully transparent", {0, 0}, 0, 0, false},
        {"faint but there", {0, 0}, 0, 0.01f, true},
    };
    for (const Case& c : cases) {
        Renderer r;
        r.BeginFrame({100, 100}, CameraView{});
        SpriteDraw d;
        d.sprite = &sprite;
        d.transform = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(c.at.x, 0, c.at.y)),
                                  glm::radians(c.turn), glm::vec3(0, 1, 0)) *
                      glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
        d.color = {1, 1, 1, c.alpha};
        r.DrawSprite(d);
        r.DrawFlatSprite(sprite, {c.at.x, 0, c.at.y}, c.turn, {1, 1}, d.color, 0, 0);
        EXPECT_EQ(r.Build().worldQuads, c.drawn ? 2 : 0) << c.what;
    }
}

// UI images that cannot show are dropped: wholly off the canvas (health bars that follow their
// enemies off the screen) or clear. Over seeded images around the canvas's edges, a frame of all
// of them must be the frame of only those that draw alone, quad for quad and batch for batch,
// and every image dropped must lie wholly beyond an edge of the view or pack to no colour.
TEST(RenderBatchTest, UiImagesOffTheCanvasOrClearAreDroppedAndNothingElse) {
    Image a = Solid(4, 4, 1, "a"), b = Solid(2040, 2040, 2, "b");  // b fills a page of its own
    Sprite sa = Whole(a, 4), sb = Whole(b, 4);
    std::mt19937 rng(18);
    auto in = [&rng](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    const glm::ivec2 viewport(360, 640);
    Renderer alone;  // each image on its own
    alone.Preload(a);
    alone.Preload(b);
    for (int round = 0; round < 20; ++round) {
        Renderer all, shown;
        all.Preload(a);
        all.Preload(b);
        shown.Preload(a);
        shown.Preload(b);
        all.BeginFrame(viewport, CameraView{});
        shown.BeginFrame(viewport, CameraView{});
        const glm::vec2 canvas = all.CanvasSize();
        int dropped = 0;
        for (int i = 0; i < 100; ++i) {
            UiImage image;
            const int kind = static_cast<int>(rng() % 3);
            image.sprite = kind == 0 ? nullptr : kind == 1 ? &sa : &sb;
            image.rect = {in(-300, canvas.x + 100), in(-300, canvas.y + 100), in(0, 300),
                          in(0, 300)};
            if (rng() % 8 == 0) image.rect.x = -image.rect.width - in(-2, 2);  // at the edge
            if (rng() % 8 == 0) image.rect.y = canvas.y + in(-2, 2);
            image.fillAmount = rng() % 4 ? 1.0f : in(-0.2f, 1.2f);
            image.color = {in(0, 1), 1, 1, rng() % 5 ? in(0, 1) : 0.0f};

            alone.BeginFrame(viewport, CameraView{});
            alone.DrawUiImage(image);
            all.DrawUiImage(image);
            if (alone.Build().uiQuads == 1) {
                shown.DrawUiImage(image);
                continue;
            }
            ++dropped;
            // Where the general path would have put it, in clip space.
            const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
            const float ppu = alone.PixelsPerCanvasUnit();
            const glm::vec2 p0 =
                glm::vec2(image.rect.x, image.rect.y) * ppu / glm::vec2(viewport) * 2.0f - 1.0f;
            const glm::vec2 p1 = glm::vec2(image.rect.x + image.rect.width * fill,
                                           image.rect.y + image.rect.height) *
                                     ppu / glm::vec2(viewport) * 2.0f -
                                 1.0f;
            const bool off = p1.x < -1 || p1.y < -1 || p0.x > 1 || p0.y > 1;
            const bool empty = fill <= 0 || image.rect.width <= 0 || image.rect.height <= 0;
            EXPECT_TRUE(off || empty || PackPremultiplied(image.color) == 0)
                << round << " image " << i << " at " << image.rect.x << ", " << image.rect.y;
        }
        all.Build();
        shown.Build();
        EXPECT_GT(dropped, 0);
        ASSERT_TRUE(SameFrame(all, shown)) << round;
    }
}

TEST(RenderBatchTest, BrokenImageIsNotDrawn) {
    SetLogEcho(false);
    Image empty{16, 16, {}, "missing.png", 0};
    Sprite sprite = Whole(empty, 16);
    Renderer r;
    r.BeginFrame({10, 10}, CameraView{});
    SpriteDraw d;
    d.sprite = &sprite;
    r.DrawSprite(d);
    EXPECT_EQ(r.Build().worldQuads, 0);
    SetLogEcho(true);
}

// Thousands of sprites take the radix path: the order must equal a stable sort by layer, order
// and height, negative values and ties included.
TEST(RenderBatchTest, LargeFramesSortLikeAStableSortByLayerOrderAndHeight) {
    Image image = Solid(4, 4, 9, "many");
    Sprite sprite = Whole(image, 4);
    struct Item {
        int layer, order;
        float height;
        int id;
    };
    std::mt19937 rng(11);
    std::vector<Item> items;
    for (int i = 0; i < 3000; ++i)
        items.push_back({static_cast<int>(rng() % 3) - 1, static_cast<int>(rng() % 7) - 3,
                         static_cast<float>(static_cast<int>(rng() % 9) - 4) * 0.5f, i});
    Renderer r;
    r.BeginFrame({100, 100}, CameraView{});
    for (const Item& it : items) {
        SpriteDraw d;
        d.sprite = &sprite;
        d.transform = glm::translate(glm::mat4(1.0f), glm::vec3(0, it.height, 0));
        d.sortingLayer = it.layer;
        d.orderInLayer = it.order;
        // The id rides in the colour: red and green bytes.
        d.color = {static_cast<float>(it.id % 256) / 255.0f,
                   static_cast<float>(it.id / 256) / 255.0f, 0.0f, 1.0f};
        r.DrawSprite(d);
    }
    r.Build();
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.height < b.height;
    });
    const auto& v = r.FrameVertices();
    ASSERT_EQ(v.size(), items.size() * 4);
    for (size_t i = 0; i < items.size(); ++i) {
        uint32_t c = v[i * 4].color;
        int id = static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF) * 256);
        ASSERT_EQ(id, items[i].id) << "at position " << i;
    }
}

TEST(RenderCoordinatesTest, ScreenAndWorldMapBothWays) {
    Renderer r;
    CameraView camera;
    camera.position = {4.0f, -2.0f};
    camera.size = 5.0f;
    r.BeginFrame({540, 960}, camera);
    EXPECT_EQ(r.ScreenToWorld({270, 480}), camera.position);
    EXPECT_EQ(r.ScreenToWorld({270, 960}), glm::vec2(4.0f, 3.0f));  // size is half the height
    glm::vec2 p(1.25f, 0.5f);
    glm::vec2 back = r.ScreenToWorld(r.WorldToScreen(p));
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
    EXPECT_EQ(r.CanvasSize(), glm::vec2(1152, 2048));
}

TEST(SortingLayersTest, NamesGiveTheirIndexAndUnknownOnesTheFirst) {
    SetLogEcho(false);
    ClearLog();
    SortingLayers layers({"Default", "Character", "BodyPart"});
    EXPECT_EQ(layers.IndexOf("BodyPart"), 2);
    EXPECT_EQ(layers.IndexOf("Character"), 1);
    EXPECT_EQ(layers.IndexOf("Sky"), 0);
    EXPECT_EQ(layers.IndexOf("Sky"), 0);
    EXPECT_EQ(LogErrors().size(), 1u);  // reported once
    SetLogEcho(true);
}

}  // namespace
}  // namespace eng
