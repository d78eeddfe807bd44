/*
 * Copies the bound framebuffer into memory, flips it to top-first rows and encodes it as a PNG.
 * SaveScreenshot chains the two other functions, forcing alpha to full in between. A failed read
 * needs no check of its own, because the empty buffer it gives is refused by SavePng.
 */
#include "engine/render/screenshot.h"

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "engine/log/log.h"
#include "engine/render/gl.h"

namespace eng {

std::vector<uint8_t> ReadFramebuffer(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) return {};
    auto row = static_cast<size_t>(size.x) * 4;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(size.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads the bottom row first.
    std::vector<uint8_t> swap(row);
    // Swaps rows from both ends inward: with 5 rows it swaps 0 with 4 and 1 with 3, leaving row 2.
    // The size check above keeps bottom from wrapping below zero.
    for (size_t top = 0, bottom = static_cast<size_t>(size.y) - 1; top < bottom; ++top, --bottom) {
        std::memcpy(swap.data(), &pixels[top * row], row);
        std::memcpy(&pixels[top * row], &pixels[bottom * row], row);
        std::memcpy(&pixels[bottom * row], swap.data(), row);
    }
    return pixels;
}

bool SavePng(const std::string& path, glm::ivec2 size, const std::vector<uint8_t>& rgba) {
    // A longer buffer is accepted; only the first width * height * 4 bytes are written.
    if (size.x <= 0 || size.y <= 0 ||
        rgba.size() < static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4) {
        LogError("Screenshot: nothing to save to '" + path + "'");
        return false;
    }
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
        LogError("Screenshot: cannot write '" + path + "'");
        return false;
    }
    return true;
}

bool SaveScreenshot(const std::string& path, glm::ivec2 size) {
    std::vector<uint8_t> pixels = ReadFramebuffer(size);
    // The window shows the frame opaque whatever alpha the blending left behind.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    return SavePng(path, size, pixels);
}

}  // namespace eng
