/*
 * Turns TrueType data into glyph bitmaps and text measurements through stb_truetype. Load reads
 * the file and hands the bytes to FromMemory, which yields a font only if they parse. LineWidth
 * walks text with NextCodepoint and sums advances from GetGlyph plus Kerning; measuring therefore
 * also bakes glyphs into the atlas. Baked glyphs are cached by pixel size and code point, for one
 * atlas at a time.
 */
#include "engine/render/font.h"

#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "engine/log/log.h"

namespace eng {

struct Font::Impl {
    // info keeps a pointer into these bytes, so they must stay unchanged for as long as the font
    // is used.
    std::vector<uint8_t> ttf;
    stbtt_fontinfo info{};
};

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogError("Font: cannot open '" + path + "'");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return FromMemory(std::move(bytes), path);
}

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> ttf, std::string name) {
    std::shared_ptr<Font> font(new Font());
    font->impl_ = std::make_unique<Impl>();
    font->impl_->ttf = std::move(ttf);
    font->name_ = std::move(name);
    const unsigned char* data = font->impl_->ttf.data();
    // Empty data has no header to read, so it takes the failure path without calling stb.
    int offset = font->impl_->ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, data, offset)) {
        LogError("Font: '" + font->name_ + "' is not a TrueType font");
        return nullptr;
    }
    return font;
}

Font::~Font() = default;

float Font::Scale(int pixelSize) const {
    return stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
}

Font::Metrics Font::GetMetrics(int pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    float s = Scale(pixelSize);
    return {static_cast<float>(ascent) * s, static_cast<float>(descent) * s,
            static_cast<float>(gap) * s};
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize, TextureAtlas& atlas) {
    // Glyph regions belong to one atlas; a font moved to another renderer bakes afresh.
    if (bakedInto_ != atlas.Id()) {
        // This also ends the life of every Glyph reference handed out before.
        sizes_.clear();
        bakedInto_ = atlas.Id();
    }
    auto& glyphs = sizes_[pixelSize];
    auto it = glyphs.find(codepoint);
    if (it != glyphs.end()) return it->second;

    const stbtt_fontinfo* info = &impl_->info;
    auto cp = static_cast<int>(codepoint);
    float s = Scale(pixelSize);
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(info, cp, &advance, &lsb);
    Glyph glyph;
    glyph.advance = static_cast<float>(advance) * s;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(info, cp, s, s, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // A glyph without ink skips the atlas but is still cached below, so its advance is worked out
    // once.
    if (w > 0 && h > 0) {
        std::vector<uint8_t> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
        stbtt_MakeCodepointBitmap(info, coverage.data(), w, h, w, s, s, cp);
        // White ink with coverage as alpha: the vertex colour tints it.
        std::vector<uint8_t> rgba(coverage.size() * 4, 255);
        for (size_t i = 0; i < coverage.size(); ++i)
            rgba[i * 4 + 3] = coverage[i];
        glyph.region = atlas.Add(w, h, rgba.data(), TextureAtlas::Edge::Clear);
        glyph.left = x0;
        // stb's box has y pointing down from the baseline, so a y0 of -12 becomes a top of 12.
        glyph.top = -y0;
    }
    // References into an unordered_map survive later inserts, so the result stays valid until
    // another atlas clears the cache.
    return glyphs.emplace(codepoint, glyph).first->second;
}

float Font::Kerning(uint32_t left, uint32_t right, int pixelSize) const {
    int k = stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                          static_cast<int>(right));
    return static_cast<float>(k) * Scale(pixelSize);
}

float Font::LineWidth(std::string_view line, int pixelSize, TextureAtlas& atlas) {
    float width = 0;
    uint32_t previous = 0;
    for (size_t i = 0; i < line.size();) {
        uint32_t cp = NextCodepoint(line, i);
        // Zero stands for no previous character, so the first one gets no kerning.
        if (previous) width += Kerning(previous, cp, pixelSize);
        width += GetGlyph(cp, pixelSize, atlas).advance;
        previous = cp;
    }
    return width;
}

uint32_t NextCodepoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t b = byte(i);
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a sequence.
    int extra = b < 0x80           ? 0
                : (b >> 5) == 0x6  ? 1
                : (b >> 4) == 0xE  ? 2
                : (b >> 3) == 0x1E ? 3
                                   : -1;
    // i must be below text.size() on entry. A bad or cut-off sequence consumes one byte, so
    // callers' loops still move forward.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
        ++i;
        return '?';
    }
    // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1, C3 & 1F gives 3, and the
    // loop makes (3 << 6) | 29 = E9.
    uint32_t cp = extra == 0 ? b : b & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint8_t c = byte(i + static_cast<size_t>(k));
        if ((c & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so C3 followed by 'A' reads as '?' and then 'A'.
            ++i;
            return '?';
        }
        cp = (cp << 6) | (c & 0x3Fu);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace eng
