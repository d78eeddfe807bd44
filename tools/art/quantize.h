#pragma once
// Reduces an image to a small palette (libimagequant), so that sprites are stored as palette
// PNGs: several times smaller than full-colour ones, which is most of the game's download. Flat
// cartoon art has few colours besides its anti-aliased edges; the contact sheet's last block
// shows a few sprites before and after, so the cost in looks can be judged.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

// Colours per sprite: the most the palette may hold.
inline constexpr int kPaletteColours = 48;
// The figures (survivors, zombies, the dog and the duck, and their thrown parts) are flat fills
// with one hard shade inside dark outlines: they look the same with fewer colours than the
// interface's and the effects' soft gradients need, and they are most of the download.
inline constexpr int kFigureColours = 32;

// The palette size of the sprite at `path` (relative to the resource folder, no extension).
int PaletteColoursFor(const std::string& path);

struct IndexedImage {
    int width = 0, height = 0;
    std::vector<std::array<uint8_t, 4>> palette;  // straight RGBA
    std::vector<uint8_t> pixels;                  // one palette index per pixel
};

// `rgba` holds width * height straight RGBA pixels, reduced to at most `colours`. The same
// pixels always give the same result.
IndexedImage Quantize(const std::vector<uint8_t>& rgba, int width, int height,
                      int colours = kPaletteColours);

// The indexed image back as straight RGBA pixels (for the contact sheet's comparison).
std::vector<uint8_t> Expand(const IndexedImage& image);

}  // namespace art
