#include "tools/art/quantize.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <unordered_map>

namespace art {
namespace {

struct Entry {
    uint32_t color;  // RGBA packed as r << 24 | g << 16 | b << 8 | a
    uint32_t count;
};

int Channel(uint32_t c, int ch) {
    return static_cast<int>((c >> (24 - 8 * ch)) & 0xff);
}

struct Box {
    std::vector<Entry> entries;
    uint64_t weight = 0;
    int bestChannel = 0, bestRange = 0;

    void Measure() {
        weight = 0;
        bestRange = -1;
        for (int ch = 0; ch < 4; ++ch) {
            int lo = 255, hi = 0;
            for (const Entry& e : entries) {
                lo = std::min(lo, Channel(e.color, ch));
                hi = std::max(hi, Channel(e.color, ch));
            }
            // Alpha errors show as jagged edges, so alpha ranges count double.
            int range = (hi - lo) * (ch == 3 ? 2 : 1);
            if (range > bestRange) {
                bestRange = range;
                bestChannel = ch;
            }
        }
        for (const Entry& e : entries)
            weight += e.count;
    }
    double Priority() const { return static_cast<double>(bestRange) * static_cast<double>(weight); }
};

std::array<uint8_t, 4> Mean(const Box& b) {
    uint64_t sum[4] = {0, 0, 0, 0};
    for (const Entry& e : b.entries)
        for (int ch = 0; ch < 4; ++ch)
            sum[ch] += static_cast<uint64_t>(Channel(e.color, ch)) * e.count;
    std::array<uint8_t, 4> out{};
    for (int ch = 0; ch < 4; ++ch)
        out[ch] = static_cast<uint8_t>((sum[ch] + b.weight / 2) / b.weight);
    return out;
}

std::vector<std::array<uint8_t, 4>> MedianCut(std::vector<Entry> colors, size_t count) {
    std::vector<Box> boxes(1);
    boxes[0].entries = std::move(colors);
    boxes[0].Measure();
    while (boxes.size() < count) {
        size_t pick = 0;
        for (size_t i = 1; i < boxes.size(); ++i)
            if (boxes[i].Priority() > boxes[pick].Priority()) pick = i;
        Box& b = boxes[pick];
        if (b.entries.size() < 2 || b.bestRange <= 0) break;
        const int ch = b.bestChannel;
        std::sort(b.entries.begin(), b.entries.end(), [ch](const Entry& x, const Entry& y) {
            int cx = Channel(x.color, ch), cy = Channel(y.color, ch);
            return cx != cy ? cx < cy : x.color < y.color;
        });
        uint64_t half = b.weight / 2, run = 0;
        size_t cut = 1;
        for (; cut < b.entries.size() - 1; ++cut) {
            run += b.entries[cut - 1].count;
            if (run >= half) break;
        }
        Box other;
        other.entries.assign(b.entries.begin() + static_cast<ptrdiff_t>(cut), b.entries.end());
        b.entries.resize(cut);
        b.Measure();
        other.Measure();
        boxes.push_back(std::move(other));
    }
    std::vector<std::array<uint8_t, 4>> palette;
    for (const Box& b : boxes)
        palette.push_back(Mean(b));
    return palette;
}

uint8_t Nearest(const std::vector<std::array<uint8_t, 4>>& palette, uint32_t c) {
    int best = 0;
    long bestD = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        long d = 0;
        for (int ch = 0; ch < 4; ++ch) {
            long diff = Channel(c, ch) - palette[i][ch];
            d += diff * diff * (ch == 3 ? 4 : 1);
        }
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    }
    return static_cast<uint8_t>(best);
}

}  // namespace

IndexedImage Quantize(const std::vector<uint8_t>& rgba, int width, int height) {
    IndexedImage out;
    out.width = width;
    out.height = height;
    const size_t n = static_cast<size_t>(width) * height;
    std::map<uint32_t, uint32_t> histogram;
    bool anyClear = false;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &rgba[i * 4];
        if (p[3] == 0) {
            anyClear = true;
            continue;
        }
        uint32_t c = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                     static_cast<uint32_t>(p[2]) << 8 | p[3];
        ++histogram[c];
    }
    // Index 0 is fully clear, so that the empty margins of sprites stay exact.
    const size_t room = anyClear ? 255 : 256;
    std::vector<Entry> colors;
    for (auto [c, k] : histogram)
        colors.push_back({c, k});
    if (anyClear) out.palette.push_back({0, 0, 0, 0});
    std::unordered_map<uint32_t, uint8_t> lookup;
    if (colors.size() <= room) {
        for (const Entry& e : colors) {
            lookup[e.color] = static_cast<uint8_t>(out.palette.size());
            out.palette.push_back(
                {static_cast<uint8_t>(e.color >> 24), static_cast<uint8_t>(e.color >> 16),
                 static_cast<uint8_t>(e.color >> 8), static_cast<uint8_t>(e.color)});
        }
    } else {
        auto palette = MedianCut(colors, room);
        const auto offset = static_cast<uint8_t>(out.palette.size());
        for (const Entry& e : colors)
            lookup[e.color] = static_cast<uint8_t>(offset + Nearest(palette, e.color));
        out.palette.insert(out.palette.end(), palette.begin(), palette.end());
    }
    out.pixels.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &rgba[i * 4];
        if (p[3] == 0) {
            out.pixels[i] = 0;
            continue;
        }
        uint32_t c = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                     static_cast<uint32_t>(p[2]) << 8 | p[3];
        out.pixels[i] = lookup[c];
    }
    return out;
}

}  // namespace art
