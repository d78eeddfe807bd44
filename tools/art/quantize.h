#pragma once
// Reduces an image to at most 256 colours (median cut over straight RGBA), so that sprites can be
// stored as palette PNGs, which are several times smaller than full-colour ones. Flat cartoon art
// has few colours besides its anti-aliased edges, so the loss is not visible.
#include <array>
#include <cstdint>
#include <vector>

namespace art {

struct IndexedImage {
    int width = 0, height = 0;
    std::vector<std::array<uint8_t, 4>> palette;  // straight RGBA
    std::vector<uint8_t> pixels;                  // one palette index per pixel
};

// `rgba` holds width * height straight RGBA pixels.
IndexedImage Quantize(const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace art
