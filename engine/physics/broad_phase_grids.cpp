// The broad phase's two bucket layouts, the dense grid over the boxes' extent and the hashed
// grid for scenes spread too far for one, and the search for pairs in them.
//
// A grid box spans at most two cells along each axis and is filed once, under the cell of its
// lowest corner (its first cell). A partner that overlaps it then has its first cell at most one
// below the box's own range along each axis, so a box finds all its partners in the cells from
// one below its first to its last.
//
// Layers are ranked by how many grid boxes they hold, the most crowded first, and each cell holds
// its boxes by rank. A box looks only for partners of more crowded layers, and of its own layer if
// that touches itself (then only for the partners filed after it, so the pair comes out once). So
// the crowd of the game's enemies, which ignore each other, never looks at all: the fewer bullets
// and survivors come to them, and each pair is met exactly once, by its less crowded side.
#include <algorithm>
#include <array>

#include "engine/physics/broad_phase.h"

namespace eng {
namespace {

// A dense grid may have this many cells per grid box, plus a few: an empty cell costs one read,
// far less than hashing a cell.
constexpr uint64_t kDenseCellsPerBox = 16;
constexpr uint64_t kDenseCellsFree = 1024;

void Emit(uint32_t i, uint32_t j, std::vector<IndexPair>& out) {
    out.push_back(i < j ? IndexPair{i, j} : IndexPair{j, i});
}

}  // namespace

// The cells where partners of a box with range r may be filed, cut to the dense grid when
// there is one; false when none is left.
bool BroadPhase::LookRange(const CellRange& r, CellRange& look) const {
    for (int axis = 0; axis < 3; ++axis) {
        look.lo[axis] = r.lo[axis] - 1;
        look.hi[axis] = r.hi[axis];
        if (!dense_) continue;
        look.lo[axis] = std::max(look.lo[axis], origin_[axis]);
        look.hi[axis] = std::min(look.hi[axis], origin_[axis] + dims_[axis] - 1);
        if (look.lo[axis] > look.hi[axis]) return false;
    }
    return true;
}

// ---- the dense grid --------------------------------------------------------------------------

bool BroadPhase::FitsDense(const CellRange& extent) {
    if (gridBoxes_.empty()) {
        std::fill(std::begin(dims_), std::end(dims_), 0);
        return true;
    }
    const uint64_t limit = kDenseCellsPerBox * gridBoxes_.size() + kDenseCellsFree;
    uint64_t total = ranks_;
    for (int axis = 0; axis < 3; ++axis) {
        total *= static_cast<uint64_t>(static_cast<int64_t>(extent.hi[axis]) - extent.lo[axis] + 1);
        if (total > limit) return false;
    }
    for (int axis = 0; axis < 3; ++axis) {
        origin_[axis] = extent.lo[axis];
        dims_[axis] = extent.hi[axis] - extent.lo[axis] + 1;
    }
    return true;
}

uint32_t BroadPhase::DenseCell(int32_t x, int32_t y, int32_t z) const {
    return static_cast<uint32_t>(((z - origin_[2]) * dims_[1] + (y - origin_[1])) * dims_[0] +
                                 (x - origin_[0]));
}

void BroadPhase::BuildDense(const std::vector<Aabb>& boxes) {
    // A counting sort by rank, then by first cell: the slots of one rank in a row of cells are
    // one run.
    cells_ = static_cast<uint32_t>(dims_[0] * dims_[1] * dims_[2]);
    ends_.assign(static_cast<size_t>(cells_) * ranks_, 0);
    keys_.resize(gridBoxes_.size());
    for (size_t k = 0; k < gridBoxes_.size(); ++k) {
        const uint32_t i = gridBoxes_[k];
        const int32_t* lo = ranges_[i].lo;
        keys_[k] = rankOf_[layer_[i]] * cells_ + DenseCell(lo[0], lo[1], lo[2]);
        ++ends_[keys_[k]];
    }
    uint32_t sum = 0;
    for (uint32_t& e : ends_) {
        sum += e;
        e = sum - e;  // for now, the key's first slot
    }
    slots_.resize(gridBoxes_.size());
    for (size_t k = 0; k < gridBoxes_.size(); ++k) {
        const uint32_t i = gridBoxes_[k];
        slots_[ends_[keys_[k]]++] = {boxes[i], i, layer_[i], rankOf_[layer_[i]]};
    }
}

void BroadPhase::PairsInDense(std::vector<IndexPair>& out) const {
    // The slots go rank by rank: the most crowded layer's boxes, which look for nobody when it
    // ignores itself, are skipped in one step.
    uint32_t from = 0;
    if (!seeks_[0] && cells_ > 0) from = ends_[cells_ - 1];
    for (uint32_t p = from; p < slots_.size(); ++p) {
        const Slot& a = slots_[p];
        if (!seeks_[a.rank]) continue;
        const uint32_t mask = layerMasks_[a.layer];
        const uint32_t ranks = (mask >> a.layer) & 1u ? a.rank + 1u : a.rank;
        // Partners' first cells lie from one below this box's cells to its last, in the grid.
        const CellRange& r = ranges_[a.box];
        const int32_t x0 = std::max(r.lo[0] - 1, origin_[0]) - origin_[0];
        const int32_t x1 = std::min(r.hi[0], origin_[0] + dims_[0] - 1) - origin_[0];
        const int32_t y0 = std::max(r.lo[1] - 1, origin_[1]) - origin_[1];
        const int32_t y1 = std::min(r.hi[1], origin_[1] + dims_[1] - 1) - origin_[1];
        const int32_t z0 = std::max(r.lo[2] - 1, origin_[2]) - origin_[2];
        const int32_t z1 = std::min(r.hi[2], origin_[2] + dims_[2] - 1) - origin_[2];
        if (x0 > x1) continue;
        for (int32_t z = z0; z <= z1; ++z)
            for (int32_t y = y0; y <= y1; ++y) {
                const auto first = static_cast<uint32_t>((z * dims_[1] + y) * dims_[0] + x0);
                const uint32_t last = first + static_cast<uint32_t>(x1 - x0);
                // The row's slots of each more crowded rank, then those of its own after p.
                for (uint32_t rank = 0; rank < ranks; ++rank) {
                    const uint32_t key = rank * cells_ + first;
                    uint32_t begin = key == 0 ? 0 : ends_[key - 1];
                    if (rank == a.rank) begin = std::max(begin, p + 1);
                    const uint32_t end = ends_[rank * cells_ + last];
                    for (uint32_t q = begin; q < end; ++q) {
                        const Slot& b = slots_[q];
                        if (((mask >> b.layer) & 1u) && Overlaps(a.bounds, b.bounds))
                            Emit(a.box, b.box, out);
                    }
                }
            }
    }
}

// ---- the hashed grid -------------------------------------------------------------------------

uint32_t BroadPhase::Bucket(int32_t x, int32_t y, int32_t z) const {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 static_cast<uint32_t>(z) * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h & mask_;
}

void BroadPhase::BuildHashed(const std::vector<Aabb>& boxes) {
    // Twice as many buckets as boxes: unrelated cells rarely share one. A counting sort by
    // bucket: independent memory accesses the processor can overlap, where chained bucket lists
    // would wait on one cache miss after another.
    size_t buckets = 64;
    while (buckets < 2 * gridBoxes_.size())
        buckets <<= 1;
    mask_ = static_cast<uint32_t>(buckets - 1);
    ends_.assign(buckets, 0);
    keys_.resize(gridBoxes_.size());
    for (size_t k = 0; k < gridBoxes_.size(); ++k) {
        const int32_t* lo = ranges_[gridBoxes_[k]].lo;
        keys_[k] = Bucket(lo[0], lo[1], lo[2]);
        ++ends_[keys_[k]];
    }
    uint32_t sum = 0;
    for (uint32_t& e : ends_) {
        sum += e;
        e = sum - e;
    }
    slots_.resize(gridBoxes_.size());
    slotCells_.resize(gridBoxes_.size());
    for (size_t k = 0; k < gridBoxes_.size(); ++k) {
        const uint32_t i = gridBoxes_[k];
        const CellRange& r = ranges_[i];
        const uint32_t at = ends_[keys_[k]]++;
        slots_[at] = {boxes[i], i, layer_[i], rankOf_[layer_[i]]};
        slotCells_[at] = {r.lo[0], r.lo[1], r.lo[2]};
    }
}

void BroadPhase::PairsInHashed(std::vector<IndexPair>& out) const {
    // A bucket holds its boxes by rank, whatever their cells: a box reads a bucket up to the end
    // of the ranks it looks for, and keeps the slots filed under the cell it asked for. Partners
    // of its own rank it takes only from the cells after its own in z, y, x order (and from its
    // own cell those filed after it); the partner takes it from the other side. So a box of the
    // most crowded rank skips the cells before its own without hashing them.
    for (uint32_t p = 0; p < slots_.size(); ++p) {
        const Slot& a = slots_[p];
        if (!seeks_[a.rank]) continue;
        const uint32_t mask = layerMasks_[a.layer];
        const bool self = (mask >> a.layer) & 1u;
        const Cell own = slotCells_[p];
        CellRange look{};
        LookRange(ranges_[a.box], look);
        for (int32_t z = look.lo[2]; z <= look.hi[2]; ++z)
            for (int32_t y = look.lo[1]; y <= look.hi[1]; ++y)
                for (int32_t x = look.lo[0]; x <= look.hi[0]; ++x) {
                    const int order = z != own.z   ? (z < own.z ? -1 : 1)
                                      : y != own.y ? (y < own.y ? -1 : 1)
                                      : x != own.x ? (x < own.x ? -1 : 1)
                                                   : 0;
                    // The highest rank read here: its own only after its own cell.
                    const uint32_t last = self && order >= 0 ? a.rank : a.rank - 1u;
                    if (last == UINT32_MAX) continue;
                    const uint32_t h = Bucket(x, y, z);
                    const Cell cell = {x, y, z};
                    for (uint32_t q = h == 0 ? 0 : ends_[h - 1]; q < ends_[h]; ++q) {
                        const Slot& b = slots_[q];
                        if (b.rank > last) break;
                        if ((order == 0 && b.rank == a.rank && q <= p) || !(slotCells_[q] == cell))
                            continue;
                        if (((mask >> b.layer) & 1u) && Overlaps(a.bounds, b.bounds))
                            Emit(a.box, b.box, out);
                    }
                }
    }
}

// ---- big boxes -------------------------------------------------------------------------------

void BroadPhase::BigAgainstGrid(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out) {
    if (bigBoxes_.empty() || gridBoxes_.empty()) return;
    for (uint32_t big : bigBoxes_) {
        const Aabb& a = boxes[big];
        const uint32_t mask = layerMasks_[layer_[big]];
        CellRange look{};
        if (!LookRange(ranges_[big], look)) continue;
        if (CellCount(look) > gridBoxes_.size()) {
            for (uint32_t s : gridBoxes_)
                if (Touch(big, s) && Overlaps(a, boxes[s])) Emit(big, s, out);
            continue;
        }
        // Every grid box is filed once, so each comes up once.
        auto test = [&](uint32_t begin, uint32_t end, const Cell* cell) {
            for (uint32_t q = begin; q < end; ++q) {
                const Slot& b = slots_[q];
                if (cell && !(slotCells_[q] == *cell)) continue;
                if (((mask >> b.layer) & 1u) && Overlaps(a, b.bounds)) Emit(big, b.box, out);
            }
        };
        for (int32_t z = look.lo[2]; z <= look.hi[2]; ++z)
            for (int32_t y = look.lo[1]; y <= look.hi[1]; ++y)
                for (int32_t x = look.lo[0]; x <= look.hi[0]; ++x) {
                    if (dense_) {
                        const uint32_t c = DenseCell(x, y, z);
                        for (uint32_t rank = 0; rank < ranks_; ++rank) {
                            const uint32_t key = rank * cells_ + c;
                            test(key == 0 ? 0 : ends_[key - 1], ends_[key], nullptr);
                        }
                    } else {
                        const uint32_t h = Bucket(x, y, z);
                        const Cell cell = {x, y, z};
                        test(h == 0 ? 0 : ends_[h - 1], ends_[h], &cell);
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

}  // namespace eng
