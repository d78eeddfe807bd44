#include "app/balance_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>

#include "engine/render/screenshot.h"

namespace app {
namespace {

constexpr int kWidth = 800;
constexpr int kPanelHeight = 240;
constexpr int kPanels = 3;
constexpr int kMarginLeft = 70;
constexpr int kMarginRight = 20;
constexpr int kMarginTop = 20;
constexpr int kMarginBottom = 40;

struct Colour {
    uint8_t r, g, b;
};

constexpr Colour kBackground{250, 250, 246};
constexpr Colour kGrid{220, 220, 214};
constexpr Colour kAxis{60, 60, 60};
// One colour per panel: win rate, run length, coins per run.
constexpr std::array<Colour, kPanels> kSeries{{{200, 60, 50}, {50, 110, 190}, {220, 160, 30}}};

// Digits 0-9 and '%' and 's' as 3x5 bitmaps, one row per three bits, top row first.
constexpr std::array<uint16_t, 12> kGlyphs = {
    0x7B6F, 0x2C97, 0x73E7, 0x72CF, 0x5BC9, 0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF,
    0x52A5,  // %
    0x388E,  // s
};

class Canvas {
  public:
    Canvas(int w, int h) : w_(w), h_(h), pixels_(static_cast<size_t>(w * h * 4), 255) {}

    void Fill(int x0, int y0, int x1, int y1, Colour c) {
        for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w_, x1); ++x)
                Put(x, y, c);
    }

    // A line `thick` pixels wide, stamped as squares along its length.
    void Line(double x0, double y0, double x1, double y1, int thick, Colour c) {
        const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            Fill(x - thick / 2, y - thick / 2, x - thick / 2 + thick, y - thick / 2 + thick, c);
        }
    }

    // Text of digits, '%' and 's', `scale` pixels per glyph dot, left edge at x.
    void Text(int x, int y, const std::string& text, int scale, Colour c) {
        for (char ch : text) {
            int glyph = -1;
            if (ch >= '0' && ch <= '9') glyph = ch - '0';
            if (ch == '%') glyph = 10;
            if (ch == 's') glyph = 11;
            if (glyph >= 0) {
                const uint16_t bits = kGlyphs[static_cast<size_t>(glyph)];
                for (int row = 0; row < 5; ++row)
                    for (int col = 0; col < 3; ++col)
                        if (bits & (1u << (14 - row * 3 - col)))
                            Fill(x + col * scale, y + row * scale, x + (col + 1) * scale,
                                 y + (row + 1) * scale, c);
            }
            x += 4 * scale;
        }
    }

    static int TextWidth(const std::string& text, int scale) {
        return static_cast<int>(text.size()) * 4 * scale - scale;
    }

    const std::vector<uint8_t>& Pixels() const { return pixels_; }

  private:
    void Put(int x, int y, Colour c) {
        uint8_t* p = &pixels_[static_cast<size_t>((y * w_ + x) * 4)];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 255;
    }

    int w_, h_;
    std::vector<uint8_t> pixels_;
};

// A round top for an axis: 1, 2 or 5 times a power of ten, at least `value`.
double NiceTop(double value) {
    if (value <= 0) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (step * power >= value) return step * power;
    return 10 * power;
}

void DrawPanel(Canvas& canvas, int top, const std::vector<BalanceRow>& rows,
               const std::function<double(const BalanceRow&)>& value, double maxValue,
               const std::string& unit, Colour colour) {
    const int left = kMarginLeft;
    const int right = kWidth - kMarginRight;
    const int plotTop = top + kMarginTop;
    const int bottom = top + kPanelHeight - kMarginBottom;
    const double yTop = NiceTop(maxValue);
    canvas.Fill(left, plotTop, right, bottom, {255, 255, 255});
    for (int g = 0; g <= 4; ++g) {
        const int y = bottom - (bottom - plotTop) * g / 4;
        canvas.Line(left, y, right, y, 1, kGrid);
    }
    canvas.Line(left, plotTop, left, bottom, 2, kAxis);
    canvas.Line(left, bottom, right, bottom, 2, kAxis);
    const std::string topLabel = std::to_string(static_cast<long long>(yTop)) + unit;
    canvas.Text(left - 8 - Canvas::TextWidth(topLabel, 2), plotTop - 5, topLabel, 2, kAxis);
    canvas.Text(left - 8 - Canvas::TextWidth("0", 2), bottom - 5, "0", 2, kAxis);

    const size_t n = rows.size();
    auto xOf = [&](size_t i) {
        return n <= 1
                   ? (left + right) / 2.0
                   : left + 12 +
                         (right - left - 24) * static_cast<double>(i) / static_cast<double>(n - 1);
    };
    auto yOf = [&](double v) { return bottom - (bottom - plotTop) * std::min(v / yTop, 1.0); };
    const size_t labelEvery = std::max<size_t>(1, n / 12);
    for (size_t i = 0; i < n; ++i) {
        const double x = xOf(i);
        if (i % labelEvery == 0 || i + 1 == n) {
            const std::string level = std::to_string(rows[i].level);
            canvas.Line(x, bottom, x, bottom + 5, 2, kAxis);
            canvas.Text(static_cast<int>(x) - Canvas::TextWidth(level, 2) / 2, bottom + 10, level,
                        2, kAxis);
        }
        if (i > 0)
            canvas.Line(xOf(i - 1), yOf(value(rows[i - 1])), x, yOf(value(rows[i])), 3, colour);
    }
    for (size_t i = 0; i < n; ++i) {
        const double x = xOf(i);
        const double y = yOf(value(rows[i]));
        canvas.Line(x - 3, y, x + 3, y, 7, colour);
    }
}

}  // namespace

bool WriteBalancePlot(const std::string& path, const std::vector<BalanceRow>& rows) {
    Canvas canvas(kWidth, kPanelHeight * kPanels);
    canvas.Fill(0, 0, kWidth, kPanelHeight * kPanels, kBackground);
    double longest = 0;
    double richest = 0;
    for (const BalanceRow& r : rows) {
        longest = std::max(longest, r.runSeconds);
        richest = std::max(richest, r.coins);
    }
    DrawPanel(
        canvas, 0, rows, [](const BalanceRow& r) { return 100.0 * r.WinRate(); }, 100.0, "%",
        kSeries[0]);
    DrawPanel(
        canvas, kPanelHeight, rows, [](const BalanceRow& r) { return r.runSeconds; }, longest, "s",
        kSeries[1]);
    DrawPanel(
        canvas, 2 * kPanelHeight, rows, [](const BalanceRow& r) { return r.coins; }, richest, "",
        kSeries[2]);
    return eng::SavePng(path, {kWidth, kPanelHeight * kPanels}, canvas.Pixels());
}

}  // namespace app
