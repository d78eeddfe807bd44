#pragma once
// Decoded images, cached for the whole process: loading the same file again (a scene reload,
// another sprite of the same sheet) returns the same Image without decoding it again.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

struct Image {
    int width = 0;
    int height = 0;
    // Four bytes per pixel, rows from the top of the image down.
    std::vector<uint8_t> rgba;
    // The file it came from, as an absolute path.
    std::string path;
    // Unique and increasing in load order, starting at 1, so the renderer can tell which images
    // it has not packed yet.
    uint32_t id = 0;
};

// The decoded image in `file` (PNG, or any format the decoder reads), or null with an error line
// when it cannot be read. Failures are not cached: a later call tries again. The pointer stays
// valid for the whole process.
const Image* LoadImage(const std::filesystem::path& file);

// Every image decoded so far, in load order (for packing into atlases).
std::vector<const Image*> CachedImages();

}  // namespace eng
