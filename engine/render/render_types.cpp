#include "engine/render/render_types.h"

#include <algorithm>
#include <cstring>

namespace eng {

uint32_t PackPremultiplied(glm::vec4 color) {
    float a = std::clamp(color.w, 0.0f, 1.0f);
    auto channel = [](float c) {
        return static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    uint8_t bytes[4] = {channel(color.x * a), channel(color.y * a), channel(color.z * a),
                        channel(a)};
    uint32_t packed = 0;
    std::memcpy(&packed, bytes, 4);
    return packed;
}

}  // namespace eng
