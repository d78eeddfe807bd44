// Text for the UI pass: laid out in physical pixels so glyphs baked at the screen's real pixel
// size land on whole pixels and stay crisp, then handed on as ordinary UI quads.
#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"

namespace eng {

namespace {

// The lines are views into the caller's text, so they last only as long as it does. An empty line
// is kept: "a\n" gives "a" and "".
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // The loop runs one step past the end to close the last line; the size test comes first so
        // that step reads no character.
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

}  // namespace

void Renderer::DrawUiText(const UiText& t) {
    if (t.font == nullptr || t.text.empty() || t.size <= 0.0f) return;
    float ppu = PixelsPerCanvasUnit();
    // Glyphs are baked at whole pixel sizes: 64 units on a 1080-pixel-high viewport is 33.75, so
    // 34.
    int pixel_size = std::max(1, static_cast<int>(std::lround(t.size * ppu)));
    std::vector<std::string_view> lines = SplitLines(t.text);

    float left = t.rect.x * ppu, right = (t.rect.x + t.rect.width) * ppu;
    float bottom = t.rect.y * ppu, top = (t.rect.y + t.rect.height) * ppu;
    if (t.shrinkToFit) {
        float widest = 0;
        for (std::string_view line : lines)
            widest = std::max(widest, t.font->LineWidth(line, pixel_size, atlas_));
        // The widest line sets one size for the whole text: 34 pixels, 200 wide in a space of 150,
        // gives 25.5, cut to 25. The second test prevents a division by zero when the rectangle's
        // width is negative and the lines measure 0.
        if (widest > right - left && widest > 0)
            pixel_size = std::max(
                1, static_cast<int>(static_cast<float>(pixel_size) * (right - left) / widest));
    }
    Font::Metrics m = t.font->GetMetrics(pixel_size);
    float line_height = m.LineHeight();
    // The gap after the last line is not part of the block: three lines of 40 with a gap of 4 take
    // 116.
    float block = static_cast<float>(lines.size()) * line_height - m.lineGap;
    float first_baseline = 0;
    switch (t.vAlign) {
        case VAlign::Top:
            first_baseline = top - m.ascent;
            break;
        case VAlign::Middle:
            // Pixel y grows upwards, so the block's top is half its height above the centre, and
            // the first baseline is one ascent below that.
            first_baseline = (top + bottom) * 0.5f + block * 0.5f - m.ascent;
            break;
        case VAlign::Bottom:
            first_baseline = bottom + block - m.ascent;
            break;
    }

    // One pass of every glyph, moved by `shift` pixels, in one colour.
    auto pass = [&](glm::vec2 shift, uint32_t rgba) {
        for (size_t li = 0; li < lines.size(); ++li) {
            std::string_view line = lines[li];
            float width = t.font->LineWidth(line, pixel_size, atlas_);
            float pen = left;
            if (t.hAlign == HAlign::Center) pen = (left + right - width) * 0.5f;
            if (t.hAlign == HAlign::Right) pen = right - width;
            pen = std::round(pen) + shift.x;
            // Each baseline is rounded from the exact value, so errors do not add up: from 100
            // with a line height of 33.4 they fall on 100, 67 and 33.
            float baseline =
                std::round(first_baseline - static_cast<float>(li) * line_height) + shift.y;
            uint32_t previous = 0;
            for (size_t i = 0; i < line.size();) {
                // NextCodepoint moves i past what it read, so the loop has no step of its own.
                uint32_t cp = NextCodepoint(line, i);
                if (previous) pen += t.font->Kerning(previous, cp, pixel_size);
                previous = cp;
                const Font::Glyph& g = t.font->GetGlyph(cp, pixel_size, atlas_);
                // A glyph without a picture draws nothing but still advances the pen.
                if (g.region.page >= 0) {
                    const TextureAtlas::Page& page = atlas_.GetPage(g.region.page);
                    glm::vec2 inv(1.0f / static_cast<float>(page.width),
                                  1.0f / static_cast<float>(page.height));
                    glm::vec2 uv_min = glm::vec2(g.region.origin) * inv;
                    glm::vec2 uv_max = glm::vec2(g.region.origin + g.region.size) * inv;
                    // Only the drawn position is rounded; the pen keeps its fraction for the
                    // following glyphs.
                    float gx = std::round(pen) + static_cast<float>(g.left);
                    float gy = baseline + static_cast<float>(g.top);
                    glm::vec2 p0 = PixelToClip({gx, gy - static_cast<float>(g.region.size.y)});
                    glm::vec2 p1 = PixelToClip({gx + static_cast<float>(g.region.size.x), gy});
                    Quad q;
                    q.v[0] = {p0.x, p0.y, uv_min.x, uv_max.y, rgba};
                    q.v[1] = {p1.x, p0.y, uv_max.x, uv_max.y, rgba};
                    q.v[2] = {p1.x, p1.y, uv_max.x, uv_min.y, rgba};
                    q.v[3] = {p0.x, p1.y, uv_min.x, uv_min.y, rgba};
                    PushUiQuad(q, g.region.page, BlendMode::Alpha);
                }
                pen += g.advance;
            }
        }
    };
    if (t.outlineWidth > 0 && t.outlineColor.a > 0) {
        // Eight copies round the glyph, at least a pixel out, make an even rim.
        const float d = std::max(1.0f, std::round(t.outlineWidth * ppu));
        // Diagonal copies move about d in total: for d = 3, k is 2 and the copy lies 2.83 pixels
        // away.
        const float k = std::round(d * 0.7071f);
        // The rim's alpha is scaled by the text's, so both fade together.
        const uint32_t rim = PackPremultiplied(
            {t.outlineColor.r, t.outlineColor.g, t.outlineColor.b, t.outlineColor.a * t.color.a});
        const glm::vec2 offsets[] = {{d, 0}, {-d, 0}, {0, d},  {0, -d},
                                     {k, k}, {-k, k}, {k, -k}, {-k, -k}};
        for (glm::vec2 offset : offsets)
            pass(offset, rim);
    }
    // Last, so the text covers the rims of all its glyphs, neighbours included.
    pass({0, 0}, PackPremultiplied(t.color));
}

}  // namespace eng
