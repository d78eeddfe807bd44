#pragma once
// The broad phase: which boxes of a list overlap, without testing all pairs.
//
// A uniform grid. Along each axis the cell edge is twice the extent nine boxes in ten stay within
// on that axis, and the cells start at the lowest box, so a typical box sits in one or two cells
// and a field less than a cell deep lies in one layer of cells (tall, thin volumes get tall, thin
// cells). The pairs found do not depend on the cell size, so it is chosen again only when the
// boxes' count or mean size has drifted since the last choice (or after many calls).
//
// A box that reaches across at most two cells along each axis is a grid box, filed once under
// its first cell (the one of its lowest corner): where the boxes' extent spans few enough cells
// in a dense grid of one bucket per cell, otherwise in cells hashed into buckets; both filled by
// a counting sort with the bounds copied in, so the tests read contiguous memory. A partner that
// overlaps a box has its first cell at most one below the box's own cells, so a box finds every
// partner in those few cells. Other boxes (the few big volumes of a scene) stay out of the grid:
// each looks in the cells it covers (or scans the grid boxes when that is shorter), and big boxes
// meet each other by sweep and prune on x. So a big box never floods the grid, and a call costs
// about linear time in the number of boxes.
//
// With layers, each box sits on a physics layer and a pair whose layers do not touch is never
// tested. Layers are ranked by how many grid boxes they hold, and a box looks only for partners
// on more crowded layers (and on its own, when it touches itself): the crowd of the game's
// enemies, on a layer that ignores itself, never looks at all, and each pair is met once, from
// its less crowded side.
//
// All working memory is kept between calls: a steady scene allocates nothing.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/physics/shapes.h"

namespace eng {

struct IndexPair {
    uint32_t a;  // a < b, indices into the box list
    uint32_t b;
};

// Which layers touch: box i is on layer layers[i] (0..31, taken modulo 32), and a pair is kept
// when masks[one's layer] has the bit of the other's layer. The table must be symmetric.
struct LayerFilter {
    const std::vector<uint8_t>* layers = nullptr;  // one per box
    const uint32_t* masks = nullptr;               // 32 entries
};

class BroadPhase {
  public:
    // Appends every pair i < j of overlapping boxes (touching counts) whose layers touch to out,
    // each once, in no particular order. Boxes with a NaN coordinate overlap nothing. Without a
    // filter every layer touches every other.
    void FindPairs(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out,
                   LayerFilter filter = {});
    // The reference the tests and benchmarks hold the grid to: every pair tested.
    static void FindPairsBruteForce(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out);

    // The cell edges along x, y and z the last call used.
    Vec3 CellSize() const { return cell_; }
    // Whether the last call used the dense grid (else the hashed one).
    bool UsedDenseGrid() const { return dense_; }

  private:
    // Cells stay within +-2^29 along each axis, well inside int32.
    static constexpr float kCellLimit = 536870912.0f;

    struct CellRange {
        int32_t lo[3];
        int32_t hi[3];
    };
    struct Cell {
        int32_t x, y, z;
        bool operator==(const Cell&) const = default;
    };
    // One grid box, its bounds and layer copied in so a bucket's tests read contiguous memory.
    struct Slot {
        Aabb bounds;
        uint32_t box;
        uint8_t layer;
        uint8_t rank;  // of its layer: 0 for the most crowded
    };

    bool CellSizeStale(size_t n) const;
    void ChooseCellSize(const std::vector<Aabb>& boxes);
    static float LowestEdge(const std::vector<Aabb>& boxes, int axis, float cell);
    void NoteSizes(size_t n, const float sum[3]);
    void TakeLayers(size_t n, LayerFilter filter);
    bool Touch(uint32_t i, uint32_t j) const { return (layerMasks_[layer_[i]] >> layer_[j]) & 1u; }
    // Truncation and a step down for negatives: floor without a library call on plain SSE2.
    // Monotonic in v, so the cell of the larger of two values is the larger of their cells.
    static int32_t CellAt(float v, float base, float inv) {
        const float f = std::min(std::max((v - base) * inv, -kCellLimit), kCellLimit);
        const auto i = static_cast<int32_t>(f);
        return i - (f < static_cast<float>(i) ? 1 : 0);
    }
    CellRange RangeOf(const Aabb& b) const;
    // The cells a range covers, saturating at 2^32.
    static uint64_t CellCount(const CellRange& r);
    uint32_t Bucket(int32_t x, int32_t y, int32_t z) const;
    void RankLayers();
    void SortGridBoxesByRank();

    bool FitsDense(const CellRange& extent);
    void BuildDense(const std::vector<Aabb>& boxes);
    void BuildHashed(const std::vector<Aabb>& boxes);
    uint32_t DenseCell(int32_t x, int32_t y, int32_t z) const;
    bool LookRange(const CellRange& r, CellRange& look) const;
    void PairsInDense(std::vector<IndexPair>& out) const;
    void PairsInHashed(std::vector<IndexPair>& out) const;
    void BigAgainstGrid(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out);
    void BigAgainstBig(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out);
    void OddAgainstAll(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out) const;

    // Cell i along an axis holds [base + i * cell, base + (i + 1) * cell).
    Vec3 cell_{1};
    float invCell_[3] = {1, 1, 1};
    float base_[3] = {0, 0, 0};
    // What the cell size was chosen for, to tell when to choose again.
    bool chosen_ = false;
    bool drifted_ = false;
    uint32_t callsSinceChoice_ = 0;
    size_t chosenCount_ = 0;
    double chosenMean_[3] = {0, 0, 0};

    bool dense_ = false;
    int32_t origin_[3] = {0, 0, 0};  // dense grid: the lowest cell and the cells per axis
    int32_t dims_[3] = {0, 0, 0};
    uint32_t cells_ = 0;
    uint32_t mask_ = 0;            // hashed grid: buckets - 1
    std::vector<uint32_t> keys_;   // per grid box: its cell and rank (dense) or bucket (hashed)
    std::vector<uint32_t> ends_;   // per key: one past its last slot
    std::vector<Slot> slots_;      // the grid boxes: by rank, then cell (dense); by bucket, rank
    std::vector<Cell> slotCells_;  // hashed grid, per slot: the box's first cell
    std::vector<uint32_t> gridBoxes_;
    std::vector<uint32_t> byRank_;  // scratch for sorting the grid boxes by rank
    std::vector<uint32_t> bigBoxes_;
    std::vector<uint32_t> oddBoxes_;  // min above max along an axis, without a NaN
    std::vector<CellRange> ranges_;   // per box
    std::vector<float> sizes_;        // scratch for the typical extent
    std::vector<uint8_t> layer_;      // per box
    uint32_t layerMasks_[32] = {};    // per layer: the layers it touches
    uint8_t rankOf_[32] = {};         // per layer
    bool seeks_[32] = {};             // per rank: its boxes look for partners
    uint32_t ranks_ = 1;              // the layers the grid boxes are on
};

}  // namespace eng
