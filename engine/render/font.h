#pragma once
// TrueType fonts and their glyphs. A font is loaded once from a .ttf file; glyphs are baked
// on demand for each pixel size the screen asks for (the physical pixel size, so text stays
// crisp at any density) and packed into the renderer's atlas next to the sprites, so text and
// images of one screen share draw calls.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/texture_atlas.h"

namespace eng {

class Font {
  public:
    // Loads a .ttf file; nullptr (and a logged error) when it is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> ttf, std::string name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return name_; }

    // Vertical metrics in pixels at a given pixel size (the em square's height).
    struct Metrics {
        float ascent;   // above the baseline, positive
        float descent;  // below the baseline, negative
        float lineGap;
        float LineHeight() const { return ascent - descent + lineGap; }
    };
    Metrics GetMetrics(int pixelSize) const;

    // A baked glyph: its bitmap in the atlas and how it sits on the pen, in pixels, y up.
    struct Glyph {
        AtlasRegion region;  // page -1 for a glyph without ink (space)
        int left = 0;        // from the pen to the bitmap's left edge
        int top = 0;         // from the baseline up to the bitmap's top edge
        float advance = 0;
    };
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize, TextureAtlas& atlas);
    float Kerning(uint32_t left, uint32_t right, int pixelSize) const;

    // Width in pixels of one line of UTF-8 text (no line breaks), with kerning.
    float LineWidth(std::string_view line, int pixelSize, TextureAtlas& atlas);

  private:
    Font() = default;
    float Scale(int pixelSize) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
    // Glyphs of one pixel size; baked the first time that size draws them.
    std::unordered_map<int, std::unordered_map<uint32_t, Glyph>> sizes_;
    uint64_t bakedInto_ = 0;  // id of the atlas holding the glyphs
};

// Decodes the next code point of UTF-8 text at `i`, advancing it; malformed bytes read as '?'.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace eng
