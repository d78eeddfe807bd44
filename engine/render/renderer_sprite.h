#pragma once
// The renderer's path for one sprite, compiled into the loops that submit thousands of them a
// frame (the render system's walk over its sprite states, and the renderer's own entry points)
// instead of being called once per sprite: most sprites of a crowded field leave after a few
// tests, and the call itself cost a fifth of that. Include it only where such a loop is.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/renderer.h"

namespace eng {

namespace render_detail {

// Keys sort as unsigned integers: layer and order are biased into 16 bits each, the height's
// float bits are flipped so that their unsigned order is the numeric order.
inline uint64_t SortKey(int layer, int order, float height) {
    auto bias16 = [](int v) { return static_cast<uint64_t>(std::clamp(v, -32768, 32767) + 32768); };
    if (height == 0.0f) height = 0.0f;  // -0 and +0 sort together
    uint32_t bits = 0;
    std::memcpy(&bits, &height, sizeof bits);
    bits = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    return bias16(layer) << 48 | bias16(order) << 32 | bits;
}

// Whether a quad, by its corners in clip space, lies wholly on the far side of one edge of the
// view. A corner that is NaN keeps the quad, as it always did.
inline bool OutsideView(const glm::vec2 (&c)[4]) {
    auto all = [&c](auto&& test) { return test(c[0]) && test(c[1]) && test(c[2]) && test(c[3]); };
    return all([](glm::vec2 p) { return p.x < -1.0f; }) ||
           all([](glm::vec2 p) { return p.x > 1.0f; }) ||
           all([](glm::vec2 p) { return p.y < -1.0f; }) ||
           all([](glm::vec2 p) { return p.y > 1.0f; });
}

// Whether a quad whose corners are (a[0] * x + a[1] * y) + b, x one of x0, x1 and y one of
// y0, y1, surely lies outside the view, without working out the corners: each corner is within
// (|a00| + |a10|, |a01| + |a11|) * extent of b, so a centre that far past an edge takes every
// corner past it. The margins dwarf the rounding of the corner sums (a few parts in ten
// million), so a quad dropped here is one OutsideView drops too; near the edges, or with huge
// or non-finite values, it answers false and OutsideView decides. The tests are combined
// without short cuts: whether a sprite of a crowded field is on the screen is a coin toss to
// the branch predictor, so the answer costs one jump rather than four.
inline bool SurelyOutsideView(float a00, float a01, float a10, float a11, glm::vec2 b, float x0,
                              float x1, float y0, float y1) {
    constexpr float kMargin = 1.001f;
    const float sx = std::fabs(x0) + std::fabs(x1), sy = std::fabs(y0) + std::fabs(y1);
    const float ex = (std::fabs(a00) * sx + std::fabs(a10) * sy) * kMargin;
    const float ey = (std::fabs(a01) * sx + std::fabs(a11) * sy) * kMargin;
    auto bit = [](bool is) { return static_cast<unsigned>(is); };
    const unsigned bounded = bit(ex < 1e30f) & bit(ey < 1e30f);
    const unsigned past = bit(b.x - ex > kMargin) | bit(b.x + ex < -kMargin) |
                          bit(b.y - ey > kMargin) | bit(b.y + ey < -kMargin);
    return (bounded & past) != 0;
}

// Alpha drawing that cannot show what is below it, a solid picture at full alpha, is drawn
// without blending: the same pixels for less work per pixel.
inline BlendMode DrawnBlend(BlendMode asked, const AtlasRegion& region, uint32_t rgba) {
    uint8_t bytes[4];
    std::memcpy(bytes, &rgba, 4);
    return asked == BlendMode::Alpha && region.opaque && bytes[3] == 255 ? BlendMode::Opaque
                                                                         : asked;
}

}  // namespace render_detail

inline const AtlasRegion* Renderer::RegionOf(const Sprite& sprite) {
    const Image* image = sprite.image;
    if (image == nullptr) return nullptr;
    // A frame draws a few hundred images over and over: a small table keyed by the image's
    // address answers nearly every lookup without the atlas's hash map. Entries live from frame
    // to frame and are checked by address and id, just as the atlas tells images apart; the
    // atlas never drops an image or moves its region, so the table answers what AddImage would.
    const uint64_t key = reinterpret_cast<uintptr_t>(image) * 0x9E3779B97F4A7C15ull;
    CachedRegion& slot = regionCache_[static_cast<size_t>(key >> (64 - kRegionCacheBits))];
    if (slot.image != image || slot.imageId != image->id)
        slot = {image, image->id, &atlas_.AddImage(*image)};
    return slot.region->page < 0 ? nullptr : slot.region;
}

inline uint32_t Renderer::Pack(const Color& color) {
    // Most sprites of a frame share their colour with the one before (plain white, a health
    // bar's red); the packing is a pure function of the colour's bits, so the last one is kept.
    if (std::memcmp(&color, &lastColor_, sizeof(Color)) != 0) {
        lastColor_ = color;
        lastPacked_ = PackPremultiplied(color);
    }
    return lastPacked_;
}

[[gnu::always_inline]] inline void Renderer::PushSprite(
    const AtlasRegion& region, const Sprite& sprite, const SpriteQuad& quad, const glm::mat2& axes,
    glm::vec2 origin, float height, const Color& color, bool flipX, int layer, int order,
    BlendMode blend) {
    if (quad.empty) return;
    float x0 = quad.x0, x1 = quad.x1;
    const float y0 = quad.y0, y1 = quad.y1;
    if (flipX) {
        x0 = -x0;
        x1 = -x1;
    }
    // Ground to clip, folded into the local mapping: clip = A * local + b, each corner summed
    // as (A[0] * x + A[1] * y) + b, one scalar at a time: four corners share the eight products.
    const glm::vec2 s = worldToClipScale_;
    const float a00 = axes[0][0] * s.x, a01 = axes[0][1] * s.y;
    const float a10 = axes[1][0] * s.x, a11 = axes[1][1] * s.y;
    const float bx = (origin.x - camera_.position.x) * s.x;
    const float by = (origin.y - camera_.position.y) * s.y;
    if (render_detail::SurelyOutsideView(a00, a01, a10, a11, {bx, by}, x0, x1, y0, y1)) return;
    const float xx0 = a00 * x0, xx1 = a00 * x1, xy0 = a10 * y0, xy1 = a10 * y1;
    const float yx0 = a01 * x0, yx1 = a01 * x1, yy0 = a11 * y0, yy1 = a11 * y1;
    const glm::vec2 corners[4] = {{xx0 + xy0 + bx, yx0 + yy0 + by},
                                  {xx1 + xy0 + bx, yx1 + yy0 + by},
                                  {xx1 + xy1 + bx, yx1 + yy1 + by},
                                  {xx0 + xy1 + bx, yx0 + yy1 + by}};
    // Most of a crowded field lies off the screen: a quad wholly outside the view, or one whose
    // colour packs to nothing (premultiplied zero adds nothing in either blend mode), would
    // cost a sort entry and four vertices and draw no pixel.
    if (render_detail::OutsideView(corners)) return;
    const uint32_t rgba = Pack(color);
    if (rgba == 0) return;

    const TextureAtlas::Page& page = atlas_.GetPage(region.page);
    float iw = 1.0f / static_cast<float>(page.width), ih = 1.0f / static_cast<float>(page.height);
    float u0 = static_cast<float>(region.origin.x + sprite.x) * iw;
    float u1 = static_cast<float>(region.origin.x + sprite.x + sprite.w) * iw;
    float v_top = static_cast<float>(region.origin.y + sprite.y) * ih;
    float v_bottom = static_cast<float>(region.origin.y + sprite.y + sprite.h) * ih;

    Quad q;
    q.v[0] = {corners[0].x, corners[0].y, u0, v_bottom, rgba};
    q.v[1] = {corners[1].x, corners[1].y, u1, v_bottom, rgba};
    q.v[2] = {corners[2].x, corners[2].y, u1, v_top, rgba};
    q.v[3] = {corners[3].x, corners[3].y, u0, v_top, rgba};
    worldOrder_.push_back(
        {render_detail::SortKey(layer, order, height), static_cast<uint32_t>(worldQuads_.size()),
         static_cast<uint16_t>(region.page), render_detail::DrawnBlend(blend, region, rgba)});
    worldQuads_.push_back(q);
}

[[gnu::always_inline]] inline void Renderer::DrawSpriteInline(
    const Sprite& sprite, const SpriteQuad& quad, const glm::mat4& m, const Color& color,
    bool flipX, int sortingLayer, int orderInLayer, BlendMode blend) {
    // The region first: the matrix is read after the table's update, so the compiler need not
    // hold all of it across that store.
    const AtlasRegion* region = RegionOf(sprite);
    if (region == nullptr) return;
    // Seen from straight above: local x and y land on world (x, z) through these columns.
    glm::mat2 axes(m[0][0], m[0][2], m[1][0], m[1][2]);
    PushSprite(*region, sprite, quad, axes, glm::vec2(m[3][0], m[3][2]), m[3][1], color, flipX,
               sortingLayer, orderInLayer, blend);
}

}  // namespace eng
