#include "tools/art/quantize.h"

#include <libimagequant.h>

#include <algorithm>
#include <cstddef>
#include <memory>

namespace art {
namespace {

template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Attr = std::unique_ptr<liq_attr, Freer<liq_attr, liq_attr_destroy>>;
using Source = std::unique_ptr<liq_image, Freer<liq_image, liq_image_destroy>>;
using Result = std::unique_ptr<liq_result, Freer<liq_result, liq_result_destroy>>;

// Index 0 is fully clear in every palette, so the empty margins of sprites stay exact and cost
// one repeated byte.
void ClearFirst(IndexedImage& image) {
    auto clear = std::find_if(image.palette.begin(), image.palette.end(),
                              [](const std::array<uint8_t, 4>& c) { return c[3] == 0; });
    if (clear == image.palette.end() || clear == image.palette.begin()) return;
    const auto at = static_cast<uint8_t>(clear - image.palette.begin());
    std::iter_swap(image.palette.begin(), clear);
    for (uint8_t& p : image.pixels)
        p = p == at ? 0 : p == 0 ? at : p;
}

}  // namespace

int PaletteColoursFor(const std::string& path) {
    for (const char* figures : {"Characters/", "Sprites/Enemies/", "Sprites/BodyParts/"})
        if (path.starts_with(figures)) return kFigureColours;
    return kPaletteColours;
}

IndexedImage Quantize(const std::vector<uint8_t>& rgba, int width, int height, int colours) {
    IndexedImage out;
    out.width = width;
    out.height = height;
    const size_t n = static_cast<size_t>(width) * height;
    // Fully clear pixels all read as one colour, whatever their RGB.
    std::vector<uint8_t> pixels(rgba.begin(), rgba.begin() + static_cast<ptrdiff_t>(n * 4));
    for (size_t i = 0; i < n; ++i)
        if (pixels[i * 4 + 3] == 0) pixels[i * 4] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = 0;

    Attr attr(liq_attr_create());
    liq_set_max_colors(attr.get(), colours);
    liq_set_speed(attr.get(), 4);
    Source source(liq_image_create_rgba(attr.get(), pixels.data(), width, height, 0));
    liq_result* raw = nullptr;
    if (!source || liq_image_quantize(source.get(), attr.get(), &raw) != LIQ_OK) return out;
    Result result(raw);
    // Light dithering: smooth shading keeps its steps soft without speckling flat areas,
    // which would cost bytes and look like noise.
    liq_set_dithering_level(result.get(), 0.5f);
    out.pixels.resize(n);
    liq_write_remapped_image(result.get(), source.get(), out.pixels.data(), n);
    const liq_palette* palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color& c = palette->entries[i];
        out.palette.push_back({c.r, c.g, c.b, c.a});
    }
    ClearFirst(out);
    return out;
}

std::vector<uint8_t> Expand(const IndexedImage& image) {
    std::vector<uint8_t> rgba;
    rgba.reserve(image.pixels.size() * 4);
    for (uint8_t p : image.pixels)
        rgba.insert(rgba.end(), image.palette[p].begin(), image.palette[p].end());
    return rgba;
}

}  // namespace art
