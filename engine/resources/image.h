#pragma once
// Images of the resource folder, cached for the whole process: loading the same file again (a
// scene reload, another sprite of the same sheet) returns the same Image.
//
// Loading reads only the file's header (its size). The pixels are decoded when the image is
// first drawn, packed into the renderer's atlas and dropped again (DecodePixels): a phone keeps
// the atlas, not a second copy of every picture, and the menu decodes only what it shows.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Image {
    int width = 0;
    int height = 0;
    // Four bytes per pixel, rows from the top of the image down. Empty for an image loaded from
    // a file, whose pixels are decoded on demand; filled for images made in memory.
    std::vector<uint8_t> rgba;
    // The file it came from, as an absolute path (empty for an image made in memory).
    std::string path;
    // Unique and increasing in load order, starting at 1, so the renderer can tell which images
    // it has not packed yet.
    uint32_t id = 0;
};

// The image in `file` (PNG, or any format the decoder reads), its size read from the header;
// null with an error line when the header cannot be read. Failures are not cached: a later call
// tries again. The pointer stays valid for the whole process.
const Image* LoadImage(const std::filesystem::path& file);

// Decoded pixels, freed when the pointer goes.
struct FreePixels {
    void operator()(uint8_t* pixels) const;
};
using Pixels = std::unique_ptr<uint8_t[], FreePixels>;

// The image's pixels (width * height * 4 bytes, straight alpha, rows top first): a copy of its
// own rgba when it has them, else decoded from its file now and not kept. Null, with an error
// line, when the file no longer decodes to the size its header gave.
Pixels DecodePixels(const Image& image);

// How many times pixels were decoded from files in this process (for tests and benchmarks).
uint64_t DecodeCount();

// Every image loaded so far, in load order.
std::vector<const Image*> CachedImages();

}  // namespace eng
