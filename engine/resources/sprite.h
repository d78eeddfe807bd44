#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

struct Image {
    int width, height;
    std::vector<uint8_t> rgba;
    std::string path;
    uint32_t id;
};

struct Sprite {
    const Image* image;
    int x, y, w, h; /* pixel rect in image, origin top-left */
    glm::vec2 pivot; /* 0..1 from bottom-left */
    float pixelsPerUnit;
    std::string name;
};

}  // namespace eng
