/*
 * Builds images, sprites and transforms in memory for the render tests, without asset files.
 * MakeImage asks a callback for each pixel, and the solid and arrow images are made through it.
 */
#include "tests/engine/render/test_images.h"

#include <cmath>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

namespace eng::test {

Image MakeImage(int w, int h, const std::function<Rgba(int, int)>& shade, std::string path) {
    Image image{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h) * 4), std::move(path), 0};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgba c = shade(x, y);
            // Rows are stored one after another, four bytes a pixel: in a width of 8, pixel (2, 1)
            // starts at byte 40.
            uint8_t* p = &image.rgba[static_cast<size_t>(y * w + x) * 4];
            p[0] = c.x;
            p[1] = c.y;
            p[2] = c.z;
            p[3] = c.w;
        }
    }
    return image;
}

Image SolidImage(int w, int h, Rgba color, std::string path) {
    return MakeImage(
        w, h, [color](int, int) { return color; }, std::move(path));
}

// The sprite keeps a pointer to the image, which must outlive it and stay in place.
Sprite WholeSprite(const Image& image, float pixelsPerUnit, glm::vec2 pivot) {
    return Sprite{&image, 0, 0, image.width, image.height, pivot, pixelsPerUnit, image.path};
}

Image ArrowImage(int size, std::string path) {
    return MakeImage(
        size, size,
        [size](int x, int y) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 0.5f;
            // Row 0 is the top of the image, so v is flipped to grow upwards.
            float v = 0.5f - (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            // The head's half width shrinks from 0.4 at its base to nothing at v 0.45.
            bool head = v > 0.05f && std::abs(u) < (0.45f - v);
            bool shaft = v <= 0.05f && v > -0.45f && std::abs(u) < 0.12f;
            if (!head && !shaft) return Rgba(0, 0, 0, 0);
            return u < 0 ? Rgba(230, 40, 40, 255) : Rgba(40, 90, 230, 255);
        },
        std::move(path));
}

// The matrices act on a point in reverse order of writing: scale, then z, x and y rotation, then
// the move.
glm::mat4 Transform(glm::vec3 position, glm::vec3 euler, glm::vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(euler.y), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(euler.x), glm::vec3(1, 0, 0));
    m = glm::rotate(m, glm::radians(euler.z), glm::vec3(0, 0, 1));
    return glm::scale(m, scale);
}

}  // namespace eng::test
