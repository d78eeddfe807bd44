#include "engine/physics/broad_phase.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Cell coordinates are clamped well inside int32, so a box far out (or infinite) still gets a
// valid, if crowded, cell instead of overflowing.
constexpr float kCellLimit = 536870912.0f;  // 2^29
constexpr uint64_t kMaxCellsInGrid = 8;
constexpr float kMinCell = 1e-4f;

bool HasNaN(const Aabb& b) {
    return std::isnan(b.min.x) || std::isnan(b.min.y) || std::isnan(b.min.z) ||
           std::isnan(b.max.x) || std::isnan(b.max.y) || std::isnan(b.max.z);
}

float SizeOf(const Aabb& b) {
    const Vec3 d = b.max - b.min;
    return std::max(d.x, std::max(d.y, d.z));
}

uint64_t CellCount(const int32_t lo[3], const int32_t hi[3]) {
    uint64_t n = 1;
    for (int i = 0; i < 3; ++i)
        n *= static_cast<uint64_t>(static_cast<int64_t>(hi[i]) - lo[i] + 1);
    return n;
}

void Emit(uint32_t i, uint32_t j, std::vector<IndexPair>& out) {
    out.push_back(i < j ? IndexPair{i, j} : IndexPair{j, i});
}

}  // namespace

int32_t BroadPhase::CellOf(float v) const {
    const float f = std::clamp(std::floor(v * invCell_), -kCellLimit, kCellLimit);
    return static_cast<int32_t>(f);
}

BroadPhase::CellRange BroadPhase::RangeOf(const Aabb& box) const {
    CellRange r;
    for (int i = 0; i < 3; ++i) {
        r.lo[i] = CellOf(box.min[i]);
        r.hi[i] = CellOf(box.max[i]);
    }
    return r;
}

uint32_t BroadPhase::Bucket(int32_t x, int32_t y, int32_t z) const {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 static_cast<uint32_t>(z) * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h & mask_;
}

void BroadPhase::ChooseCellSize(const std::vector<Aabb>& boxes) {
    // The median, not the mean: a few huge volumes must not coarsen the grid for everyone.
    sizes_.clear();
    for (const Aabb& b : boxes) {
        const float s = SizeOf(b);
        if (std::isfinite(s)) sizes_.push_back(s);
    }
    float median = 0;
    if (!sizes_.empty()) {
        auto mid = sizes_.begin() + static_cast<std::ptrdiff_t>(sizes_.size() / 2);
        std::nth_element(sizes_.begin(), mid, sizes_.end());
        median = *mid;
    }
    cell_ = median > 0 ? std::max(2 * median, kMinCell) : 1.0f;
    invCell_ = 1.0f / cell_;
}

void BroadPhase::Insert(uint32_t box, const CellRange& r) {
    // A box enters each bucket once, even when two of its cells hash alike; with the lowest
    // corner rule below that makes every pair come out once.
    uint32_t seen[kMaxCellsInGrid];
    int seenCount = 0;
    for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z)
        for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x) {
                const uint32_t h = Bucket(x, y, z);
                if (std::find(seen, seen + seenCount, h) != seen + seenCount) continue;
                seen[seenCount++] = h;
                if (heads_[h] < 0) touched_.push_back(h);
                entries_.push_back({box, heads_[h]});
                heads_[h] = static_cast<int32_t>(entries_.size() - 1);
            }
}

void BroadPhase::PairsInBuckets(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out) {
    for (uint32_t h : touched_) {
        members_.clear();
        for (int32_t e = heads_[h]; e >= 0; e = entries_[e].next)
            members_.push_back(entries_[e].box);
        for (size_t p = 0; p + 1 < members_.size(); ++p) {
            const Aabb& a = boxes[members_[p]];
            for (size_t q = p + 1; q < members_.size(); ++q) {
                const Aabb& b = boxes[members_[q]];
                if (!Overlaps(a, b)) continue;
                // Both boxes cover the cell of their overlap's lowest corner; only that cell
                // (its bucket) reports the pair.
                const Vec3 corner = glm::max(a.min, b.min);
                if (Bucket(CellOf(corner.x), CellOf(corner.y), CellOf(corner.z)) != h) continue;
                Emit(members_[p], members_[q], out);
            }
        }
    }
}

void BroadPhase::BigAgainstGrid(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out) {
    if (bigBoxes_.empty() || gridBoxes_.empty()) return;
    if (stamp_.size() < boxes.size()) stamp_.resize(boxes.size(), 0);
    std::fill(stamp_.begin(), stamp_.end(), 0u);
    uint32_t mark = 0;
    for (uint32_t big : bigBoxes_) {
        const Aabb& a = boxes[big];
        const CellRange& r = ranges_[big];
        ++mark;
        if (CellCount(r.lo, r.hi) > gridBoxes_.size()) {
            for (uint32_t s : gridBoxes_)
                if (Overlaps(a, boxes[s])) Emit(big, s, out);
            continue;
        }
        for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z)
            for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
                    for (int32_t e = heads_[Bucket(x, y, z)]; e >= 0; e = entries_[e].next) {
                        const uint32_t s = entries_[e].box;
                        if (stamp_[s] == mark) continue;
                        stamp_[s] = mark;
                        if (Overlaps(a, boxes[s])) Emit(big, s, out);
                    }
    }
}

void BroadPhase::BigAgainstBig(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out) {
    std::sort(bigBoxes_.begin(), bigBoxes_.end(),
              [&](uint32_t i, uint32_t j) { return boxes[i].min.x < boxes[j].min.x; });
    for (size_t i = 0; i < bigBoxes_.size(); ++i) {
        const Aabb& a = boxes[bigBoxes_[i]];
        for (size_t j = i + 1; j < bigBoxes_.size(); ++j) {
            const Aabb& b = boxes[bigBoxes_[j]];
            if (b.min.x > a.max.x) break;
            if (Overlaps(a, b)) Emit(bigBoxes_[i], bigBoxes_[j], out);
        }
    }
}

void BroadPhase::FindPairs(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out) {
    ChooseCellSize(boxes);
    ranges_.resize(boxes.size());
    gridBoxes_.clear();
    bigBoxes_.clear();
    uint64_t insertions = 0;
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        if (HasNaN(boxes[i])) continue;
        ranges_[i] = RangeOf(boxes[i]);
        const uint64_t cells = CellCount(ranges_[i].lo, ranges_[i].hi);
        if (cells <= kMaxCellsInGrid) {
            gridBoxes_.push_back(i);
            insertions += cells;
        } else {
            bigBoxes_.push_back(i);
        }
    }

    size_t buckets = 64;
    while (buckets < 2 * insertions)
        buckets <<= 1;
    if (heads_.size() < buckets) heads_.assign(buckets, -1);
    mask_ = static_cast<uint32_t>(heads_.size() - 1);

    entries_.clear();
    touched_.clear();
    for (uint32_t i : gridBoxes_)
        Insert(i, ranges_[i]);
    PairsInBuckets(boxes, out);
    BigAgainstGrid(boxes, out);
    BigAgainstBig(boxes, out);
    for (uint32_t h : touched_)
        heads_[h] = -1;
}

void BroadPhase::FindPairsBruteForce(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out) {
    const uint32_t n = static_cast<uint32_t>(boxes.size());
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = i + 1; j < n; ++j)
            if (Overlaps(boxes[i], boxes[j])) out.push_back({i, j});
}

}  // namespace eng
