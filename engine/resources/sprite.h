#pragma once
// Sprites: rectangles of cached images with a pivot and a scale, loaded from the resource folder.
//
// A folder may hold a `_sprite.json` ({"pixelsPerUnit": 64, "pivot": [0.5, 0]}) that sets those
// values for every image in that folder; a key it leaves out keeps its default.
//
// Sprites are cached and owned by the engine: the same file always gives the same pointer, valid
// for the whole process.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/resources/image.h"

namespace eng {

struct Sprite {
    const Image* image = nullptr;
    // The rectangle in the image, in pixels, from the image's top-left corner.
    int x = 0, y = 0, w = 0, h = 0;
    // The point the sprite is placed by, 0..1 from its bottom-left corner.
    glm::vec2 pivot{0.5f, 0.5f};
    // Image pixels per world unit.
    float pixelsPerUnit = 100.0f;
    // The file name without extension ("Run_2").
    std::string name;
};

// The sprite of one image by resource path without extension ("Sprites/UI/coin" is
// Sprites/UI/coin.png); null when the file is missing or cannot be decoded.
const Sprite* LoadSprite(std::string_view path);
// Every path LoadSprite was asked for and could not find, each once, in the order asked: the
// scene's references to art that does not exist. The run report lists them.
const std::vector<std::string>& MissingSprites();

// Every .png directly in the folder at `folderPath`, in frame order (NaturalLess on the names).
// Nothing for a missing folder; an empty list for a folder without images. Images that cannot be
// decoded are reported and left out.
std::optional<std::vector<const Sprite*>> LoadAllSprites(std::string_view folderPath);

}  // namespace eng
