/*
 * Packs rectangles into a fixed page by tracking only the skyline: segments that run left to right
 * across the full width, each holding the first free y in its span. Insert asks FitAt for a
 * resting height at each segment, picks the best, and Place raises the outline there.
 */
#include "engine/render/atlas_packer.h"

#include <algorithm>
#include <limits>

namespace eng {

SkylinePacker::SkylinePacker(int width, int height) : width_(width), height_(height) {
    skyline_.push_back({0, 0, width});
}

int SkylinePacker::FitAt(size_t i, int w, int h) const {
    int x = skyline_[i].x;
    if (x + w > width_) return -1;
    int y = 0;
    int left = w;
    for (size_t j = i; left > 0; ++j) {
        if (j >= skyline_.size()) return -1;
        // The rectangle rests on the furthest segment it spans: width 5 over widths 3 at y 2 and 4
        // at y 6 sits at 6, and the gap beneath is lost.
        y = std::max(y, skyline_[j].y);
        if (y + h > height_) return -1;
        left -= skyline_[j].width;
    }
    return y;
}

void SkylinePacker::Place(size_t i, int x, int y, int w, int h) {
    skyline_.insert(skyline_.begin() + static_cast<std::ptrdiff_t>(i), Segment{x, y + h, w});
    // Trim the segments now hidden under the new one.
    for (size_t j = i + 1; j < skyline_.size();) {
        Segment& s = skyline_[j];
        // How far the new segment reaches into s. If it ends at 10, a segment at 7 of width 8 has
        // shadow 3 and becomes x 10, width 5.
        int shadow = x + w - s.x;
        if (shadow <= 0) break;
        if (shadow >= s.width) {
            skyline_.erase(skyline_.begin() + static_cast<std::ptrdiff_t>(j));
            continue;
        }
        s.x += shadow;
        s.width -= shadow;
        break;
    }
    // Merge neighbours of equal height so the outline stays short.
    for (size_t j = 0; j + 1 < skyline_.size();) {
        if (skyline_[j].y == skyline_[j + 1].y) {
            skyline_[j].width += skyline_[j + 1].width;
            skyline_.erase(skyline_.begin() + static_cast<std::ptrdiff_t>(j + 1));
        } else {
            ++j;
        }
    }
}

std::optional<glm::ivec2> SkylinePacker::Insert(int w, int h) {
    if (w <= 0 || h <= 0) return std::nullopt;
    size_t best = skyline_.size();
    int bestTop = std::numeric_limits<int>::max();
    int bestWidth = std::numeric_limits<int>::max();
    int bestY = 0;
    for (size_t i = 0; i < skyline_.size(); ++i) {
        int y = FitAt(i, w, h);
        if (y < 0) continue;
        int top = y + h;
        // On equal tops the narrower segment wins, which keeps wide ones for wide rectangles.
        if (top < bestTop || (top == bestTop && skyline_[i].width < bestWidth)) {
            best = i;
            bestTop = top;
            bestWidth = skyline_[i].width;
            bestY = y;
        }
    }
    if (best == skyline_.size()) return std::nullopt;
    int x = skyline_[best].x;
    Place(best, x, bestY, w, h);
    return glm::ivec2(x, bestY);
}

}  // namespace eng
