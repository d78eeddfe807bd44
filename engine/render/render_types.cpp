/*
 * Colour arithmetic for vertices and effects: packing to premultiplied bytes, and blending.
 */
#include "engine/render/render_types.h"

#include <algorithm>
#include <cstring>

namespace eng {

uint32_t PackPremultiplied(const Color& color) {
    float a = std::clamp(color.a, 0.0f, 1.0f);
    auto channel = [](float c) {
        // Adding 0.5 rounds to nearest: 0.5 becomes 128.
        return static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    uint8_t bytes[4] = {channel(color.r * a), channel(color.g * a), channel(color.b * a),
                        channel(a)};
    uint32_t packed = 0;
    // Copying bytes keeps r, g, b, a order in memory whatever the machine's endianness.
    std::memcpy(&packed, bytes, 4);
    return packed;
}

Color LerpColor(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace eng
