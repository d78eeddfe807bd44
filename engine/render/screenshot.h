#pragma once
// Reading back what was drawn: the frame's pixels, top row first, and saving them as PNG.
// Read before presenting: after a buffer swap the back buffer's content is undefined.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

// RGBA8 pixels of the current framebuffer, rows from the top (as images are stored).
std::vector<uint8_t> ReadFramebuffer(glm::ivec2 size);
// Writes RGBA8 pixels (rows from the top) as a PNG; false (and logged) on failure.
bool SavePng(const std::string& path, glm::ivec2 size, const std::vector<uint8_t>& rgba);
// Both at once: the current framebuffer to a PNG file.
bool SaveScreenshot(const std::string& path, glm::ivec2 size);

}  // namespace eng
