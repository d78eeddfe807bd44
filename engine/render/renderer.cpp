#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

namespace eng {

namespace {

// Keys sort as unsigned integers: layer and order are biased into 16 bits each, the height's
// float bits are flipped so that their unsigned order is the numeric order.
uint64_t SortKey(int layer, int order, float height) {
    auto bias16 = [](int v) { return static_cast<uint64_t>(std::clamp(v, -32768, 32767) + 32768); };
    if (height == 0.0f) height = 0.0f;  // -0 and +0 sort together
    uint32_t bits = 0;
    std::memcpy(&bits, &height, sizeof bits);
    bits = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    return bias16(layer) << 48 | bias16(order) << 32 | bits;
}

// Whether a quad, by its corners in clip space, lies wholly on the far side of one edge of the
// view. A corner that is NaN keeps the quad, as it always did.
bool OutsideView(const glm::vec2 (&c)[4]) {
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
bool SurelyOutsideView(float a00, float a01, float a10, float a11, glm::vec2 b, float x0, float x1,
                       float y0, float y1) {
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
BlendMode DrawnBlend(BlendMode asked, const AtlasRegion& region, uint32_t rgba) {
    uint8_t bytes[4];
    std::memcpy(bytes, &rgba, 4);
    return asked == BlendMode::Alpha && region.opaque && bytes[3] == 255 ? BlendMode::Opaque
                                                                         : asked;
}

}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::BeginFrame(glm::ivec2 viewport, const CameraView& camera) {
    viewport_ = glm::max(viewport, glm::ivec2(1));
    camera_ = camera;
    float aspect = static_cast<float>(viewport_.x) / static_cast<float>(viewport_.y);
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

const AtlasRegion* Renderer::RegionOf(const Sprite& sprite) {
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

uint32_t Renderer::Pack(const Color& color) {
    // Most sprites of a frame share their colour with the one before (plain white, a health
    // bar's red); the packing is a pure function of the colour's bits, so the last one is kept.
    if (std::memcmp(&color, &lastColor_, sizeof(Color)) != 0) {
        lastColor_ = color;
        lastPacked_ = PackPremultiplied(color);
    }
    return lastPacked_;
}

void Renderer::DrawSprite(const SpriteDraw& draw) {
    if (draw.sprite == nullptr) return;
    DrawSprite(*draw.sprite, draw.transform, draw.color, draw.flipX, draw.sortingLayer,
               draw.orderInLayer, draw.blend);
}

void Renderer::DrawSprite(const Sprite& sprite, const glm::mat4& m, const Color& color, bool flipX,
                          int sortingLayer, int orderInLayer, BlendMode blend) {
    // The region first: the matrix is read after the table's update, so the compiler need not
    // hold all of it across that store.
    const AtlasRegion* region = RegionOf(sprite);
    if (region == nullptr) return;
    // Seen from straight above: local x and y land on world (x, z) through these columns.
    glm::mat2 axes(m[0][0], m[0][2], m[1][0], m[1][2]);
    PushSprite(*region, sprite, axes, glm::vec2(m[3][0], m[3][2]), m[3][1], color, flipX,
               sortingLayer, orderInLayer, blend);
}

void Renderer::DrawFlatSprite(const Sprite& sprite, glm::vec3 position, float angle,
                              glm::vec2 scale, const Color& color, int sortingLayer,
                              int orderInLayer, BlendMode blend) {
    const AtlasRegion* region = RegionOf(sprite);
    if (region == nullptr) return;
    float r = glm::radians(angle);
    float c = std::cos(r), s = std::sin(r);
    // Euler(90, angle, 0): local +x goes to (cos, -sin), local +y to (sin, cos) on the ground.
    glm::mat2 axes(c * scale.x, -s * scale.x, s * scale.y, c * scale.y);
    PushSprite(*region, sprite, axes, glm::vec2(position.x, position.z), position.y, color, false,
               sortingLayer, orderInLayer, blend);
}

// Inlined into its two callers: the render system submits thousands of sprites a frame, most
// of which leave after a few tests, and the call itself cost a fifth of that.
[[gnu::always_inline]] inline void Renderer::PushSprite(const AtlasRegion& region,
                                                        const Sprite& sprite, const glm::mat2& axes,
                                                        glm::vec2 origin, float height,
                                                        const Color& color, bool flipX, int layer,
                                                        int order, BlendMode blend) {
    if (sprite.w <= 0 || sprite.h <= 0) return;
    float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.0f;
    const float sx = static_cast<float>(sprite.w) / ppu, sy = static_cast<float>(sprite.h) / ppu;
    float x0 = -sprite.pivot.x * sx, x1 = x0 + sx;
    const float y0 = -sprite.pivot.y * sy, y1 = y0 + sy;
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
    if (SurelyOutsideView(a00, a01, a10, a11, {bx, by}, x0, x1, y0, y1)) return;
    const float xx0 = a00 * x0, xx1 = a00 * x1, xy0 = a10 * y0, xy1 = a10 * y1;
    const float yx0 = a01 * x0, yx1 = a01 * x1, yy0 = a11 * y0, yy1 = a11 * y1;
    const glm::vec2 corners[4] = {{xx0 + xy0 + bx, yx0 + yy0 + by},
                                  {xx1 + xy0 + bx, yx1 + yy0 + by},
                                  {xx1 + xy1 + bx, yx1 + yy1 + by},
                                  {xx0 + xy1 + bx, yx0 + yy1 + by}};
    // Most of a crowded field lies off the screen: a quad wholly outside the view, or one whose
    // colour packs to nothing (premultiplied zero adds nothing in either blend mode), would
    // cost a sort entry and four vertices and draw no pixel.
    if (OutsideView(corners)) return;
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
    worldOrder_.push_back({SortKey(layer, order, height), static_cast<uint32_t>(worldQuads_.size()),
                           static_cast<uint16_t>(region.page), DrawnBlend(blend, region, rgba)});
    worldQuads_.push_back(q);
}

void Renderer::DrawWorldQuad(const WorldQuad& quad) {
    const AtlasRegion* region = nullptr;
    glm::ivec2 rect_origin(0), rect_size(0);
    if (quad.sprite) {
        region = RegionOf(*quad.sprite);
        if (region == nullptr) return;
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
        if (DrawnBlend(quad.blend, *region, q.v[i].color) != blend) blend = quad.blend;
    }
    worldOrder_.push_back({SortKey(quad.sortingLayer, quad.orderInLayer, quad.height),
                           static_cast<uint32_t>(worldQuads_.size()),
                           static_cast<uint16_t>(region->page), blend});
    worldQuads_.push_back(q);
}

void Renderer::PushUiQuad(const Quad& quad, int page, BlendMode blend) {
    uiQuads_.push_back(quad);
    uiOrder_.push_back({static_cast<uint16_t>(page), blend});
}

void Renderer::DrawUiImage(const UiImage& image) {
    float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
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
    uv_max.x = uv_min.x + (uv_max.x - uv_min.x) * fill;
    float ppu = PixelsPerCanvasUnit();
    glm::vec2 p0 = PixelToClip(glm::vec2(image.rect.x, image.rect.y) * ppu);
    glm::vec2 p1 = PixelToClip(
        glm::vec2(image.rect.x + image.rect.width * fill, image.rect.y + image.rect.height) * ppu);
    uint32_t rgba = Pack(image.color);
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
    if (n < 64) {
        std::stable_sort(worldOrder_.begin(), worldOrder_.end(),
                         [](const SortEntry& a, const SortEntry& b) { return a.key < b.key; });
        return;
    }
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
        uint32_t sum = 0;
        for (uint32_t& c : count) {
            uint32_t here = c;
            c = sum;
            sum += here;
        }
        for (size_t i = 0; i < n; ++i)
            to[count[(from[i].key >> (8 * b)) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != worldOrder_.data()) std::memcpy(worldOrder_.data(), from, n * sizeof(SortEntry));
}

const FrameStats& Renderer::Build() {
    SortWorld();
    vertices_.resize((worldQuads_.size() + uiQuads_.size()) * 4);
    batches_.clear();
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
        std::memcpy(out + n * 4, worldQuads_[e.index].v, sizeof(Quad));
        extend(e.page, e.blend, n++);
    }
    for (size_t i = 0; i < uiQuads_.size(); ++i) {
        std::memcpy(out + n * 4, uiQuads_[i].v, sizeof(Quad));
        extend(uiOrder_[i].page, uiOrder_[i].blend, n++);
    }
    stats_ = {static_cast<int>(worldQuads_.size()), static_cast<int>(uiQuads_.size()),
              static_cast<int>(batches_.size()), 0};
    return stats_;
}

void Renderer::Submit() {
    if (!device_.Ready() && !device_.Init()) return;
    device_.SyncAtlas(atlas_);
    device_.BeginPass(viewport_, clearColor_);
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
