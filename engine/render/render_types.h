#pragma once
// Plain data shared by the renderer, its GL back end and the effects.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/resources/sprite.h"

namespace eng {

// One corner of a quad as it goes to the GPU: position already in clip space (the renderer
// projects on the CPU, so the world pass and the UI pass share one shader and one buffer and
// a draw call breaks only on an atlas page or blend change), atlas UV, premultiplied colour.
struct Vertex {
    float x, y;
    float u, v;
    uint32_t color;  // RGBA8 in memory order r, g, b, a; premultiplied by alpha
};
static_assert(sizeof(Vertex) == 20);

// Corners go bottom-left, bottom-right, top-right, top-left (as seen on screen before a flip).
struct Quad {
    Vertex v[4];
};

// Alpha: ordinary see-through drawing. Additive: light that brightens what is below (sparks).
// Both work on premultiplied colour, so they differ only in the destination factor.
// Opaque is the renderer's own choice, never a sprite's: Alpha drawing of a picture with no
// see-through pixel at full alpha hides what is below whatever the blending, so it is drawn
// without reading the screen back (the same pixels, less work per pixel for the GPU).
enum class BlendMode : uint8_t { Alpha, Additive, Opaque };

// Rectangle with its origin at the bottom-left corner (canvas units or pixels).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

// A sprite's quad in its own units, about its pivot and before any flip: x from x0 to x1, y from
// y0 to y1; empty when the sprite has no pixels. QuadOf works it out; a caller that draws the
// same sprite frame after frame keeps it rather than divide by the pixels per unit each time.
struct SpriteQuad {
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool empty = true;
};
inline SpriteQuad QuadOf(const Sprite& sprite) {
    if (sprite.w <= 0 || sprite.h <= 0) return {};
    const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.0f;
    const float sx = static_cast<float>(sprite.w) / ppu, sy = static_cast<float>(sprite.h) / ppu;
    const float x0 = -sprite.pivot.x * sx, y0 = -sprite.pivot.y * sy;
    return {x0, x0 + sx, y0, y0 + sy, false};
}

// Colours in the API are the engine's Color: straight (not premultiplied) RGBA in 0..1.
uint32_t PackPremultiplied(const Color& color);
// Linear blend from a (t = 0) to b (t = 1), channel by channel.
Color LerpColor(const Color& a, const Color& b, float t);

}  // namespace eng
