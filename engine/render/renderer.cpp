/*
 * Turns each draw call straight into clip-space quads, so BeginFrame must come first in a frame:
 * it sets the viewport, camera and scale those conversions read, and empties the lists. World
 * drawing appends a quad and a small sort entry that refers to it by index; UI drawing appends to
 * two lists matched by position. Build sorts the world entries, copies their quads in that order
 * and the UI after them into one vertex array, and groups neighbours into batches. Submit then
 * hands the atlas, vertices and batches to the device.
 */
#include "engine/render/renderer.h"

#include "engine/render/renderer_sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

namespace eng {

using render_detail::DrawnBlend;
using render_detail::OutsideView;
using render_detail::SortKey;

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::BeginFrame(glm::ivec2 viewport, const CameraView& camera) {
    // Both sides are divisors later on, so a minimised window of 0 by 0 is treated as 1 by 1.
    viewport_ = glm::max(viewport, glm::ivec2(1));
    camera_ = camera;
    float aspect = static_cast<float>(viewport_.x) / static_cast<float>(viewport_.y);
    // The floor keeps the reciprocals below finite for a zero or negative camera size. With a 1600
    // by 800 viewport and size 5 the scale is (0.1, 0.2): a point 10 units right of the camera
    // lands on clip x = 1, the view's edge.
    float half_height = std::max(camera.size, 1e-6f);
    worldToClipScale_ = glm::vec2(1.0f / (half_height * aspect), 1.0f / half_height);
    worldQuads_.clear();
    worldOrder_.clear();
    uiQuads_.clear();
    uiOrder_.clear();
}

glm::vec2 Renderer::CanvasSize() const {
    return {kCanvasHeight * static_cast<float>(viewport_.x) / static_cast<float>(viewport_.y),
            kCanvasHeight};
}

// Undoes WorldToScreen. With a 1600 by 800 viewport and size 5, pixel (1200, 400) is clip (0.5,
// 0), which divided by the scale (0.1, 0.2) lies 5 units right of the camera.
glm::vec2 Renderer::ScreenToWorld(glm::vec2 pixel) const {
    glm::vec2 clip = pixel / glm::vec2(viewport_) * 2.0f - 1.0f;
    return camera_.position + clip / worldToClipScale_;
}

glm::vec2 Renderer::WorldToScreen(glm::vec2 worldXZ) const {
    glm::vec2 clip = (worldXZ - camera_.position) * worldToClipScale_;
    return (clip + 1.0f) * 0.5f * glm::vec2(viewport_);
}

glm::vec2 Renderer::PixelToClip(glm::vec2 pixel) const {
    return pixel / glm::vec2(viewport_) * 2.0f - 1.0f;
}

void Renderer::DrawSprite(const SpriteDraw& draw) {
    if (draw.sprite == nullptr) return;
    DrawSpriteInline(*draw.sprite, QuadOf(*draw.sprite), draw.transform, draw.color, draw.flipX,
                     draw.sortingLayer, draw.orderInLayer, draw.blend);
}

void Renderer::DrawSprite(const Sprite& sprite, const glm::mat4& m, const Color& color, bool flipX,
                          int sortingLayer, int orderInLayer, BlendMode blend) {
    DrawSpriteInline(sprite, QuadOf(sprite), m, color, flipX, sortingLayer, orderInLayer, blend);
}

void Renderer::DrawFlatSprite(const Sprite& sprite, glm::vec3 position, float angle,
                              glm::vec2 scale, const Color& color, int sortingLayer,
                              int orderInLayer, BlendMode blend) {
    // Null when the sprite has no image or the image's region has a negative page; either way
    // there is nothing to sample.
    const AtlasRegion* region = RegionOf(sprite);
    if (region == nullptr) return;
    float r = glm::radians(angle);
    float c = std::cos(r), s = std::sin(r);
    // Euler(90, angle, 0): local +x goes to (cos, -sin), local +y to (sin, cos) on the ground.
    glm::mat2 axes(c * scale.x, -s * scale.x, s * scale.y, c * scale.y);
    // The ground position is (x, z); y goes along only as the height in the sort key.
    PushSprite(*region, sprite, QuadOf(sprite), axes, glm::vec2(position.x, position.z), position.y,
               color, false, sortingLayer, orderInLayer, blend);
}

void Renderer::DrawWorldQuad(const WorldQuad& quad) {
    const AtlasRegion* region = nullptr;
    glm::ivec2 rect_origin(0), rect_size(0);
    if (quad.sprite) {
        region = RegionOf(*quad.sprite);
        if (region == nullptr) return;
        // The sprite's rectangle is relative to its image, so the image's place in the atlas is
        // added: a region at x = 100 and a sprite at x = 16 sample from 116.
        rect_origin = region->origin + glm::ivec2(quad.sprite->x, quad.sprite->y);
        rect_size = glm::ivec2(quad.sprite->w, quad.sprite->h);
    } else {
        region = &atlas_.White();
        // Sample the white square's middle so filtering sees white all round.
        rect_origin = region->origin + 1;
        rect_size = region->size - 2;
    }
    const TextureAtlas::Page& page = atlas_.GetPage(region->page);
    glm::vec2 inv(1.0f / static_cast<float>(page.width), 1.0f / static_cast<float>(page.height));
    glm::vec2 uv_min = glm::vec2(rect_origin) * inv;
    glm::vec2 uv_max = glm::vec2(rect_origin + rect_size) * inv;
    // Same order as the corners. Texture v grows downwards, so the two bottom corners take
    // uv_max.y.
    const glm::vec2 uvs[4] = {{uv_min.x, uv_max.y}, uv_max, {uv_max.x, uv_min.y}, uv_min};
    glm::vec2 clip[4];
    for (size_t k = 0; k < 4; ++k)
        clip[k] = (quad.corners[k] - camera_.position) * worldToClipScale_;
    if (OutsideView(clip)) return;
    Quad q;
    // Drawn without blending only when all four corners are at full alpha.
    BlendMode blend = DrawnBlend(quad.blend, *region, PackPremultiplied(quad.colors[0]));
    for (int i = 0; i < 4; ++i) {
        auto k = static_cast<size_t>(i);
        q.v[i] = {clip[k].x, clip[k].y, uvs[i].x, uvs[i].y, PackPremultiplied(quad.colors[k])};
        // Starts from the first corner's answer and falls back to the asked mode at the first
        // disagreement. If corner 0 has alpha 255 on an opaque picture the mode is Opaque; a later
        // corner at 128 answers Alpha, and the quad stays Alpha from then on.
        if (DrawnBlend(quad.blend, *region, q.v[i].color) != blend) blend = quad.blend;
    }
    // The index is the list's size before the push below, so it names this quad. Sorting moves
    // entries only, and the quads stay where they are.
    worldOrder_.push_back({SortKey(quad.sortingLayer, quad.orderInLayer, quad.height),
                           static_cast<uint32_t>(worldQuads_.size()),
                           static_cast<uint16_t>(region->page), blend});
    worldQuads_.push_back(q);
}

// The two lists must grow together, as Build pairs them by position. There is no key, because
// submission order is the drawing order.
void Renderer::PushUiQuad(const Quad& quad, int page, BlendMode blend) {
    uiQuads_.push_back(quad);
    uiOrder_.push_back({static_cast<uint16_t>(page), blend});
}

void Renderer::DrawUiImage(const UiImage& image) {
    float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    // Tested before the region lookup, so an empty bar does not bring its image into the atlas.
    if (fill <= 0.0f || image.rect.width <= 0.0f || image.rect.height <= 0.0f) return;
    const AtlasRegion* region = nullptr;
    glm::vec2 uv_min, uv_max;
    if (image.sprite) {
        region = RegionOf(*image.sprite);
        if (region == nullptr) return;
        const TextureAtlas::Page& page = atlas_.GetPage(region->page);
        glm::vec2 inv(1.0f / static_cast<float>(page.width),
                      1.0f / static_cast<float>(page.height));
        glm::vec2 origin = glm::vec2(region->origin + glm::ivec2(image.sprite->x, image.sprite->y));
        uv_min = origin * inv;
        uv_max = (origin + glm::vec2(image.sprite->w, image.sprite->h)) * inv;
    } else {
        region = &atlas_.White();
        const TextureAtlas::Page& page = atlas_.GetPage(region->page);
        glm::vec2 inv(1.0f / static_cast<float>(page.width),
                      1.0f / static_cast<float>(page.height));
        uv_min = glm::vec2(region->origin + 1) * inv;
        uv_max = glm::vec2(region->origin + region->size - 1) * inv;
    }
    // A crowd's health bars follow their enemies off the screen: an image that lies wholly off
    // the canvas by more than a canvas unit (a third of a pixel or more) covers no pixel's
    // centre, and one whose colour packs to nothing adds nothing; neither costs a quad. The
    // region is looked up first all the same, so images reach the atlas in the order they did.
    const float right = image.rect.x + image.rect.width * fill;
    const float top = image.rect.y + image.rect.height;
    const glm::vec2 canvas = CanvasSize();
    if (right < -kUiMargin || top < -kUiMargin || image.rect.x > canvas.x + kUiMargin ||
        image.rect.y > canvas.y + kUiMargin)
        return;
    const uint32_t rgba = Pack(image.color);
    if (rgba == 0) return;
    // The texture is cut by the same share as the width: u from 0.25 to 0.75 at half fill ends at
    // 0.5.
    uv_max.x = uv_min.x + (uv_max.x - uv_min.x) * fill;
    float ppu = PixelsPerCanvasUnit();
    glm::vec2 p0 = PixelToClip(glm::vec2(image.rect.x, image.rect.y) * ppu);
    glm::vec2 p1 = PixelToClip(glm::vec2(right, top) * ppu);
    Quad q;
    q.v[0] = {p0.x, p0.y, uv_min.x, uv_max.y, rgba};
    q.v[1] = {p1.x, p0.y, uv_max.x, uv_max.y, rgba};
    q.v[2] = {p1.x, p1.y, uv_max.x, uv_min.y, rgba};
    q.v[3] = {p0.x, p1.y, uv_min.x, uv_min.y, rgba};
    PushUiQuad(q, region->page, BlendMode::Alpha);
}

// A stable radix sort on the key, a byte at a time from the lowest: entries arrive in
// submission order, so ties keep it. Bytes that every entry shares (most of the layer and order
// bits in a frame) are skipped, so a typical frame takes four or five passes over the entries,
// several times faster than a comparison sort at thousands of sprites.
void Renderer::SortWorld() {
    const size_t n = worldOrder_.size();
    // Short lists do not repay clearing and summing 256 counters per byte. The empty list also
    // leaves here, so from[0] below exists.
    if (n < 64) {
        std::stable_sort(worldOrder_.begin(), worldOrder_.end(),
                         [](const SortEntry& a, const SortEntry& b) { return a.key < b.key; });
        return;
    }
    // One read of the entries fills the counts for all eight bytes; they hold for every pass,
    // since a pass reorders entries without changing their keys.
    std::array<std::array<uint32_t, 256>, 8> counts{};
    for (const SortEntry& e : worldOrder_)
        for (size_t b = 0; b < 8; ++b)
            ++counts[b][(e.key >> (8 * b)) & 0xFF];
    sortScratch_.resize(n);
    SortEntry* from = worldOrder_.data();
    SortEntry* to = sortScratch_.data();
    for (size_t b = 0; b < 8; ++b) {
        auto& count = counts[b];
        if (count[(from[0].key >> (8 * b)) & 0xFF] == n) continue;  // one value: nothing moves
        // Turns counts into each value's first position: 3, 0, 2 become 0, 3, 3.
        uint32_t sum = 0;
        for (uint32_t& c : count) {
            uint32_t here = c;
            c = sum;
            sum += here;
        }
        // Reading front to back keeps entries with equal bytes in order, which preserves the work
        // of the passes on lower bytes.
        for (size_t i = 0; i < n; ++i)
            to[count[(from[i].key >> (8 * b)) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    // After an odd number of passes the sorted entries are in the scratch buffer and must be
    // copied back.
    if (from != worldOrder_.data()) std::memcpy(worldOrder_.data(), from, n * sizeof(SortEntry));
}

const FrameStats& Renderer::Build() {
    SortWorld();
    vertices_.resize((worldQuads_.size() + uiQuads_.size()) * 4);
    batches_.clear();
    // Only the last batch may grow: pages 0, 0, 1, 0 make three batches, because joining the last
    // quad to the first run would draw it too early.
    auto extend = [this](int page, BlendMode blend, size_t quad) {
        if (!batches_.empty() && batches_.back().page == page && batches_.back().blend == blend) {
            ++batches_.back().quadCount;
        } else {
            batches_.push_back({page, blend, quad, 1});
        }
    };
    Vertex* out = vertices_.data();
    size_t n = 0;
    for (const SortEntry& e : worldOrder_) {
        // Copied as raw bytes, so a Quad must be exactly four Vertex values with nothing else in
        // it.
        std::memcpy(out + n * 4, worldQuads_[e.index].v, sizeof(Quad));
        extend(e.page, e.blend, n++);
    }
    // n carries on from the world, so a batch can span both parts when page and blend mode match.
    for (size_t i = 0; i < uiQuads_.size(); ++i) {
        std::memcpy(out + n * 4, uiQuads_[i].v, sizeof(Quad));
        extend(uiOrder_[i].page, uiOrder_[i].blend, n++);
    }
    // Draw calls stay 0 until Submit has issued them.
    stats_ = {static_cast<int>(worldQuads_.size()), static_cast<int>(uiQuads_.size()),
              static_cast<int>(batches_.size()), 0};
    return stats_;
}

void Renderer::Submit() {
    // The device is set up on the first Submit. If that fails nothing is drawn, and a later Submit
    // tries again.
    if (!device_.Ready() && !device_.Init()) return;
    // Must precede the draws: images and glyphs may have entered the atlas while this frame was
    // being collected.
    device_.SyncAtlas(atlas_);
    device_.BeginPass(viewport_, clearColor_);
    // An empty frame still begins its pass, but has no vertices to upload and no batches to draw.
    if (!vertices_.empty()) device_.Upload(vertices_.data(), vertices_.size());
    int calls = 0;
    for (const Batch& b : batches_)
        calls += device_.DrawQuads(b.firstQuad, b.quadCount, b.page, b.blend);
    stats_.drawCalls = calls;
}

const FrameStats& Renderer::EndFrame() {
    Build();
    Submit();
    return stats_;
}

}  // namespace eng
