#include "app/balance_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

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

// A 3x5 dot font for the labels: each glyph is five rows of three dots, top row first.
struct Glyph {
    char ch;
    const char* dots;
};
constexpr std::array<Glyph, 28> kGlyphs = {{
    {'0', "111101101101111"}, {'1', "010110010010111"}, {'2', "111001111100111"},
    {'3', "111001011001111"}, {'4', "101101111001001"}, {'5', "111100111001111"},
    {'6', "111100111101111"}, {'7', "111001010010010"}, {'8', "111101111101111"},
    {'9', "111101111001111"}, {'%', "101001010100101"}, {'A', "010101111101101"},
    {'C', "011100100100011"}, {'E', "111100110100111"}, {'G', "011100101101011"},
    {'H', "101101111101101"}, {'I', "111010010010111"}, {'L', "100100100100111"},
    {'N', "110101101101101"}, {'O', "010101101101010"}, {'P', "110101110100100"},
    {'R', "110101110101101"}, {'S', "011100010001110"}, {'T', "111010010010010"},
    {'U', "101101101101111"}, {'V', "101101101101010"}, {'W', "101101111111101"},
    {'s', "000011110011110"},
}};

const char* DotsOf(char ch) {
    for (const Glyph& g : kGlyphs)
        if (g.ch == ch) return g.dots;
    return nullptr;  // a blank
}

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

    // Text in the dot font, `scale` pixels per dot, left edge at x; unknown characters are blank.
    void Text(int x, int y, const std::string& text, int scale, Colour c) {
        for (char ch : text) {
            if (const char* dots = DotsOf(ch))
                for (int i = 0; i < 15; ++i)
                    if (dots[i] == '1')
                        Fill(x + (i % 3) * scale, y + (i / 3) * scale, x + (i % 3 + 1) * scale,
                             y + (i / 3 + 1) * scale, c);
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
               const std::string& unit, const std::string& title, Colour colour) {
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
    canvas.Text(right - Canvas::TextWidth(title, 3) - 8, plotTop + 8, title, 3, colour);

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
        "WIN RATE", kSeries[0]);
    DrawPanel(
        canvas, kPanelHeight, rows, [](const BalanceRow& r) { return r.runSeconds; }, longest, "s",
        "RUN LENGTH", kSeries[1]);
    DrawPanel(
        canvas, 2 * kPanelHeight, rows, [](const BalanceRow& r) { return r.coins; }, richest, "",
        "COINS PER RUN", kSeries[2]);
    return eng::SavePng(path, {kWidth, kPanelHeight * kPanels}, canvas.Pixels());
}

}  // namespace app
