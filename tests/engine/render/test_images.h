#pragma once
// Test art made in code: coloured shapes in an Image, so the render tests and the demo need
// no files.
#include <cstdint>
#include <functional>
#include <string>

#include <glm/gtc/type_precision.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/resources/sprite.h"

namespace eng::test {

using Rgba = glm::u8vec4;

// An image whose pixel (x, y) (origin top-left) is shade(x, y).
Image MakeImage(int w, int h, const std::function<Rgba(int, int)>& shade, std::string path);
Image SolidImage(int w, int h, Rgba color, std::string path);
// A sprite covering the whole image.
Sprite WholeSprite(const Image& image, float pixelsPerUnit, glm::vec2 pivot = {0.5f, 0.5f});

// An arrow pointing up the image, its left half red and right half blue, so a picture shows
// both where the sprite's +y points and whether it is mirrored.
Image ArrowImage(int size, std::string path);

// Local-to-world matrix from position, Euler angles in degrees and scale, with the game's
// convention: rotate about z first, then x, then y.
glm::mat4 Transform(glm::vec3 position, glm::vec3 euler, glm::vec3 scale = glm::vec3(1.0f));

}  // namespace eng::test
