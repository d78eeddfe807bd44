#include "app/balance_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/screenshot.h"
#include "engine/render/texture_atlas.h"

namespace app {
namespace {

constexpr int kWidth = 800;
constexpr int kLegendHeight = 44;  // the pilots' names above the panels
constexpr int kPanelHeight = 250;
constexpr int kPanels = 3;
constexpr int kMarginLeft = 70;
constexpr int kMarginRight = 24;
constexpr int kMarginTop = 38;  // the panel's title sits here, above its plot
constexpr int kMarginBottom = 36;
constexpr int kFooterHeight = 30;  // "Level" under the last panel
constexpr int kTitleSize = 20;
constexpr int kLabelSize = 14;
constexpr int kLegendSize = 18;

struct Colour {
    uint8_t r, g, b;
};

constexpr Colour kBackground{250, 250, 246};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kGrid{222, 222, 216};
constexpr Colour kAxis{60, 60, 60};
constexpr Colour kInk{40, 40, 40};
// One colour per pilot, the same in every panel: the expert blue, the novice orange. The novice's
// line is also dashed and its marks hollow, so the two read apart without colour too.
constexpr Colour kExpert{40, 95, 180};
constexpr Colour kNovice{225, 105, 15};

Colour ColourOf(autopilot::Pilot pilot) {
    return pilot == autopilot::Pilot::Novice ? kNovice : kExpert;
}

std::string TitleOf(autopilot::Pilot pilot) {
    return pilot == autopilot::Pilot::Novice ? "Novice" : "Expert";
}

class Canvas {
  public:
    Canvas(int w, int h) : w_(w), h_(h), pixels_(static_cast<size_t>(w * h * 4), 255) {}

    void Fill(int x0, int y0, int x1, int y1, Colour c) {
        for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w_, x1); ++x)
                Blend(x, y, c, 255);
    }

    // A line `thick` pixels wide, stamped as squares along its length; with `dash`, drawn in
    // dashes of that many pixels with gaps as long.
    void Line(double x0, double y0, double x1, double y1, int thick, Colour c, int dash = 0) {
        const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            if (dash > 0 && (i / dash) % 2 == 1) continue;
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            Fill(x - thick / 2, y - thick / 2, x - thick / 2 + thick, y - thick / 2 + thick, c);
        }
    }

    // Mixes `c` over the pixel by `alpha` (0 to 255).
    void Blend(int x, int y, Colour c, int alpha) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || alpha <= 0) return;
        uint8_t* p = &pixels_[static_cast<size_t>((y * w_ + x) * 4)];
        const auto mix = [alpha](uint8_t under, uint8_t over) {
            return static_cast<uint8_t>((under * (255 - alpha) + over * alpha + 127) / 255);
        };
        p[0] = mix(p[0], c.r);
        p[1] = mix(p[1], c.g);
        p[2] = mix(p[2], c.b);
        p[3] = 255;
    }

    const std::vector<uint8_t>& Pixels() const { return pixels_; }

  private:
    int w_, h_;
    std::vector<uint8_t> pixels_;
};

// Text in the game's own font, baked into an atlas of the plot's own and copied onto the
// canvas. Without the font the plot is drawn without its words (the font's load logs why).
class Lettering {
  public:
    explicit Lettering(const std::string& fontPath) : font_(eng::Font::Load(fontPath)) {}

    int Width(const std::string& text, int size) {
        return font_ ? static_cast<int>(std::lround(font_->LineWidth(text, size, atlas_))) : 0;
    }

    // Text with its left end at x and its letters' middle on y.
    void Draw(Canvas& canvas, int x, int y, const std::string& text, int size, Colour colour) {
        if (!font_) return;
        const eng::Font::Metrics metrics = font_->GetMetrics(size);
        // Capital letters stand about 0.7 of the ascent above the baseline.
        const int baseline = y + static_cast<int>(std::lround(metrics.ascent * 0.36f));
        float pen = static_cast<float>(x);
        for (size_t i = 0; i < text.size();) {
            const uint32_t cp = eng::NextCodepoint(text, i);
            const eng::Font::Glyph& glyph = font_->GetGlyph(cp, size, atlas_);
            Stamp(canvas, glyph, static_cast<int>(std::lround(pen)) + glyph.left,
                  baseline - glyph.top, colour);
            pen += glyph.advance;
        }
    }

  private:
    void Stamp(Canvas& canvas, const eng::Font::Glyph& glyph, int x, int y, Colour colour) {
        if (glyph.region.page < 0) return;
        TakeUploads();
        const eng::TextureAtlas::Page& page = atlas_.GetPage(glyph.region.page);
        const std::vector<uint8_t>& pixels = pages_[static_cast<size_t>(glyph.region.page)];
        for (int row = 0; row < glyph.region.size.y; ++row)
            for (int col = 0; col < glyph.region.size.x; ++col) {
                const int px = glyph.region.origin.x + col;
                const int py = glyph.region.origin.y + row;
                const uint8_t coverage =
                    pixels[static_cast<size_t>((py * page.width + px) * 4 + 3)];
                canvas.Blend(x + col, y + row, colour, coverage);
            }
    }

    // The atlas hands its packed pixels on once and keeps none: the plot keeps its own copy of
    // each page, as a texture would.
    void TakeUploads() {
        for (const eng::TextureAtlas::Upload& up : atlas_.PendingUploads()) {
            const eng::TextureAtlas::Page& page = atlas_.GetPage(up.page);
            if (pages_.size() <= static_cast<size_t>(up.page))
                pages_.resize(static_cast<size_t>(up.page) + 1);
            std::vector<uint8_t>& pixels = pages_[static_cast<size_t>(up.page)];
            pixels.resize(static_cast<size_t>(page.width * page.height * 4));
            for (int row = 0; row < up.size.y; ++row)
                std::copy_n(
                    up.pixels.begin() + static_cast<ptrdiff_t>(row * up.size.x * 4), up.size.x * 4,
                    pixels.begin() +
                        static_cast<ptrdiff_t>(((up.at.y + row) * page.width + up.at.x) * 4));
        }
        atlas_.ClearUploads();
    }

    std::shared_ptr<eng::Font> font_;
    eng::TextureAtlas atlas_;
    std::vector<std::vector<uint8_t>> pages_;  // the atlas's pages, RGBA
};

// A round top for an axis: 1, 2 or 5 times a power of ten, at least `value`.
double NiceTop(double value) {
    if (value <= 0) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (step * power >= value) return step * power;
    return 10 * power;
}

// Where a panel's levels and values fall on the canvas.
struct PanelFrame {
    int left, right, top, bottom;
    size_t levels;
    double yTop;
    double X(size_t i) const {
        if (levels <= 1) return (left + right) / 2.0;
        return left + 12 +
               (right - left - 24) * static_cast<double>(i) / static_cast<double>(levels - 1);
    }
    double Y(double v) const { return bottom - (bottom - top) * std::min(v / yTop, 1.0); }
};

void DrawAxes(Canvas& canvas, Lettering& letters, const PanelFrame& f,
              const std::vector<BalanceRow>& levels, const std::string& unit,
              const std::string& title) {
    canvas.Fill(f.left, f.top, f.right, f.bottom, kWhite);
    for (int g = 0; g <= 4; ++g) {
        const int y = f.bottom - (f.bottom - f.top) * g / 4;
        canvas.Line(f.left, y, f.right, y, 1, kGrid);
    }
    canvas.Line(f.left, f.top, f.left, f.bottom, 2, kAxis);
    canvas.Line(f.left, f.bottom, f.right, f.bottom, 2, kAxis);
    const auto label = [&](double value, int y) {
        const std::string text = std::to_string(static_cast<long long>(value)) + unit;
        letters.Draw(canvas, f.left - 8 - letters.Width(text, kLabelSize), y, text, kLabelSize,
                     kAxis);
    };
    label(f.yTop, f.top);
    if (std::fmod(f.yTop, 2.0) == 0) label(f.yTop / 2, (f.top + f.bottom) / 2);
    label(0, f.bottom);
    letters.Draw(canvas, f.left, f.top - kMarginTop / 2, title, kTitleSize, kInk);
    // About eighteen levels named, always the last, and none so near the last that they touch.
    const size_t n = levels.size();
    const size_t labelEvery = std::max<size_t>(1, (n + 17) / 18);
    for (size_t i = 0; i < n; ++i) {
        if (i + 1 != n && (i % labelEvery != 0 || n - 1 - i < labelEvery)) continue;
        const double x = f.X(i);
        const std::string level = std::to_string(levels[i].level);
        canvas.Line(x, f.bottom, x, f.bottom + 5, 2, kAxis);
        letters.Draw(canvas, static_cast<int>(x) - letters.Width(level, kLabelSize) / 2,
                     f.bottom + 16, level, kLabelSize, kAxis);
    }
}

// A pilot's mark: a filled square for the expert, a hollow one for the novice.
void DrawMark(Canvas& canvas, int x, int y, autopilot::Pilot pilot) {
    canvas.Fill(x - 4, y - 4, x + 5, y + 5, ColourOf(pilot));
    if (pilot == autopilot::Pilot::Novice) canvas.Fill(x - 2, y - 2, x + 3, y + 3, kWhite);
}

// One pilot's curve: a line through its levels and a mark at each.
void DrawCurve(Canvas& canvas, const PanelFrame& f, const BalanceSeries& series,
               const std::function<double(const BalanceRow&)>& value) {
    const std::vector<BalanceRow>& rows = series.rows;
    const int dash = series.pilot == autopilot::Pilot::Novice ? 6 : 0;
    for (size_t i = 1; i < rows.size(); ++i)
        canvas.Line(f.X(i - 1), f.Y(value(rows[i - 1])), f.X(i), f.Y(value(rows[i])), 3,
                    ColourOf(series.pilot), dash);
    for (size_t i = 0; i < rows.size(); ++i)
        DrawMark(canvas, static_cast<int>(std::lround(f.X(i))),
                 static_cast<int>(std::lround(f.Y(value(rows[i])))), series.pilot);
}

void DrawPanel(Canvas& canvas, Lettering& letters, int top, const std::vector<BalanceSeries>& all,
               const std::function<double(const BalanceRow&)>& value, const std::string& unit,
               const std::string& title) {
    double most = 0;
    const std::vector<BalanceRow>* longest = nullptr;
    for (const BalanceSeries& series : all) {
        for (const BalanceRow& r : series.rows)
            most = std::max(most, value(r));
        if (!longest || series.rows.size() > longest->size()) longest = &series.rows;
    }
    if (!longest) return;
    const PanelFrame frame{kMarginLeft,      kWidth - kMarginRight,
                           top + kMarginTop, top + kPanelHeight - kMarginBottom,
                           longest->size(),  NiceTop(most)};
    DrawAxes(canvas, letters, frame, *longest, unit, title);
    for (const BalanceSeries& series : all)
        DrawCurve(canvas, frame, series, value);
}

// The pilots' names with their lines and marks, centred above the panels.
void DrawLegend(Canvas& canvas, Lettering& letters, const std::vector<BalanceSeries>& all) {
    constexpr int kSwatch = 40;
    constexpr int kGap = 48;
    int width = 0;
    for (const BalanceSeries& series : all)
        width += kSwatch + 10 + letters.Width(TitleOf(series.pilot), kLegendSize) + kGap;
    int x = (kWidth - width + kGap) / 2;
    const int y = kLegendHeight / 2 + 2;
    for (const BalanceSeries& series : all) {
        const int dash = series.pilot == autopilot::Pilot::Novice ? 6 : 0;
        canvas.Line(x, y, x + kSwatch, y, 3, ColourOf(series.pilot), dash);
        DrawMark(canvas, x + kSwatch / 2, y, series.pilot);
        x += kSwatch + 10;
        letters.Draw(canvas, x, y, TitleOf(series.pilot), kLegendSize, kInk);
        x += letters.Width(TitleOf(series.pilot), kLegendSize) + kGap;
    }
}

}  // namespace

bool WriteBalancePlot(const std::string& path, const std::vector<BalanceSeries>& all,
                      const std::string& fontPath) {
    const int height = kLegendHeight + kPanelHeight * kPanels + kFooterHeight;
    Canvas canvas(kWidth, height);
    canvas.Fill(0, 0, kWidth, height, kBackground);
    Lettering letters(fontPath);
    DrawLegend(canvas, letters, all);
    const int top = kLegendHeight;
    DrawPanel(
        canvas, letters, top, all, [](const BalanceRow& r) { return 100.0 * r.WinRate(); }, "%",
        "Win rate");
    DrawPanel(
        canvas, letters, top + kPanelHeight, all, [](const BalanceRow& r) { return r.runSeconds; },
        " s", "Run length (virtual seconds)");
    DrawPanel(
        canvas, letters, top + 2 * kPanelHeight, all, [](const BalanceRow& r) { return r.coins; },
        "", "Coins per run");
    const std::string caption = "Level";
    letters.Draw(canvas, (kMarginLeft + kWidth - kMarginRight - letters.Width(caption, 16)) / 2,
                 height - kFooterHeight / 2 - 4, caption, 16, kInk);
    return eng::SavePng(path, {kWidth, height}, canvas.Pixels());
}

}  // namespace app
