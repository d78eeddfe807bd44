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

int32_t BroadPhase::CellOf(float v, int axis) const {
    // Truncation and a step down for negatives: floor without a library call on plain SSE2.
    const float f = std::clamp(v * invCell_[axis], -kCellLimit, kCellLimit);
    const int32_t i = static_cast<int32_t>(f);
    return i - (f < static_cast<float>(i) ? 1 : 0);
}

BroadPhase::CellRange BroadPhase::RangeOf(const Aabb& box) const {
    CellRange r;
    for (int i = 0; i < 3; ++i) {
        r.lo[i] = CellOf(box.min[i], i);
        r.hi[i] = CellOf(box.max[i], i);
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
    // Per axis, the median, not the mean: a few huge volumes must not coarsen the grid for
    // everyone. Per axis because the game's volumes are not cubes: an enemy's hit volume is
    // eight units tall and under one wide, and cubic cells sized by its height would put the
    // whole field in a handful of cells.
    float median[3] = {0, 0, 0};
    for (int axis = 0; axis < 3; ++axis) {
        sizes_.clear();
        for (const Aabb& b : boxes) {
            const float s = b.max[axis] - b.min[axis];
            if (std::isfinite(s)) sizes_.push_back(s);
        }
        if (sizes_.empty()) continue;
        auto mid = sizes_.begin() + static_cast<std::ptrdiff_t>(sizes_.size() / 2);
        std::nth_element(sizes_.begin(), mid, sizes_.end());
        median[axis] = *mid;
    }
    // An axis where most boxes are flat takes the coarsest of the others, so the few boxes that
    // do have depth there still fit in a cell or two.
    float fallback = 0;
    for (float m : median)
        fallback = std::max(fallback, m > 0 ? std::max(4 * m, kMinCell) : 0.0f);
    if (fallback <= 0) fallback = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        cell_[axis] = median[axis] > 0 ? std::max(4 * median[axis], kMinCell) : fallback;
        invCell_[axis] = 1.0f / cell_[axis];
    }
}

void BroadPhase::TakeLayers(size_t n, LayerFilter filter) {
    bits_.resize(n);
    masks_.resize(n);
    if (!filter.layers || !filter.masks) {
        std::fill(bits_.begin(), bits_.end(), 1u);
        std::fill(masks_.begin(), masks_.end(), ~0u);
        return;
    }
    const std::vector<uint8_t>& layers = *filter.layers;
    for (size_t i = 0; i < n; ++i) {
        const unsigned layer = layers[i] & 31u;
        bits_[i] = 1u << layer;
        masks_[i] = filter.masks[layer];
    }
}

void BroadPhase::AddKeys(uint32_t box, const CellRange& r) {
    // A box enters each bucket once, even when two of its cells hash alike; with the lowest
    // corner rule below that makes every pair come out once.
    const size_t first = keys_.size();
    for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z)
        for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x) {
                const uint32_t h = Bucket(x, y, z);
                bool seen = false;
                for (size_t k = first; k < keys_.size(); ++k)
                    seen = seen || keys_[k].bucket == h;
                if (!seen) keys_.push_back({h, box});
            }
}

void BroadPhase::SortIntoBuckets(const std::vector<Aabb>& boxes) {
    // A counting sort by bucket: independent memory accesses the processor can overlap, where
    // chained bucket lists would wait on one cache miss after another.
    ends_.assign(static_cast<size_t>(mask_) + 1, 0);
    for (const Key& k : keys_)
        ++ends_[k.bucket];
    uint32_t sum = 0;
    for (uint32_t& e : ends_) {
        sum += e;
        e = sum - e;  // for now, the bucket's first slot
    }
    slots_.resize(keys_.size());
    for (const Key& k : keys_)
        slots_[ends_[k.bucket]++] = {boxes[k.box], k.box, k.bucket, bits_[k.box], masks_[k.box]};
}

void BroadPhase::PairsInBuckets(std::vector<IndexPair>& out) const {
    for (size_t begin = 0; begin < slots_.size();) {
        const uint32_t h = slots_[begin].bucket;
        const size_t end = ends_[h];
        uint32_t present = 0;  // the layers in this bucket
        for (size_t p = begin; p < end; ++p)
            present |= slots_[p].bit;
        for (size_t p = begin; p + 1 < end; ++p) {
            const uint32_t mask = slots_[p].mask;
            if ((mask & present) == 0) continue;
            const Aabb& a = slots_[p].bounds;
            for (size_t q = p + 1; q < end; ++q) {
                if ((mask & slots_[q].bit) == 0) continue;
                const Aabb& b = slots_[q].bounds;
                if (!Overlaps(a, b)) continue;
                // Both boxes cover the cell of their overlap's lowest corner; only that cell's
                // bucket reports the pair.
                const Vec3 corner = glm::max(a.min, b.min);
                if (Bucket(CellOf(corner.x, 0), CellOf(corner.y, 1), CellOf(corner.z, 2)) != h)
                    continue;
                Emit(slots_[p].box, slots_[q].box, out);
            }
        }
        begin = end;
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
                if (Touch(big, s) && Overlaps(a, boxes[s])) Emit(big, s, out);
            continue;
        }
        for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z)
            for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x) {
                    const uint32_t h = Bucket(x, y, z);
                    const uint32_t begin = h == 0 ? 0 : ends_[h - 1];
                    for (uint32_t k = begin; k < ends_[h]; ++k) {
                        const Slot& s = slots_[k];
                        if (stamp_[s.box] == mark) continue;
                        stamp_[s.box] = mark;
                        if ((masks_[big] & s.bit) && Overlaps(a, s.bounds)) Emit(big, s.box, out);
                    }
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
            if (Touch(bigBoxes_[i], bigBoxes_[j]) && Overlaps(a, b))
                Emit(bigBoxes_[i], bigBoxes_[j], out);
        }
    }
}

void BroadPhase::FindPairs(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out,
                           LayerFilter filter) {
    ChooseCellSize(boxes);
    TakeLayers(boxes.size(), filter);
    gridBoxes_.clear();
    bigBoxes_.clear();
    ranges_.resize(boxes.size());
    keys_.clear();
    uint64_t cells = 0;
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        if (HasNaN(boxes[i])) continue;
        ranges_[i] = RangeOf(boxes[i]);
        const uint64_t n = CellCount(ranges_[i].lo, ranges_[i].hi);
        if (n <= kMaxCellsInGrid) {
            gridBoxes_.push_back(i);
            cells += n;
        } else {
            bigBoxes_.push_back(i);
        }
    }
    // Twice as many buckets as cells the grid boxes fill: unrelated cells rarely share one.
    size_t buckets = 64;
    while (buckets < 2 * cells)
        buckets <<= 1;
    mask_ = static_cast<uint32_t>(buckets - 1);
    for (uint32_t i : gridBoxes_)
        AddKeys(i, ranges_[i]);
    SortIntoBuckets(boxes);
    PairsInBuckets(out);
    BigAgainstGrid(boxes, out);
    BigAgainstBig(boxes, out);
}

void BroadPhase::FindPairsBruteForce(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out) {
    const uint32_t n = static_cast<uint32_t>(boxes.size());
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = i + 1; j < n; ++j)
            if (Overlaps(boxes[i], boxes[j])) out.push_back({i, j});
}

}  // namespace eng
