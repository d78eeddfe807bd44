#pragma once
// The broad phase: which boxes of a list overlap, without testing all pairs.
//
// A uniform grid hashed by cell. Along each axis the cell edge is four times the median extent of
// the call's boxes on that axis, so a typical box sits in one or two cells and a cell holds a few
// boxes (measured fastest on the game's field of similar small triggers; tall, thin volumes get
// tall, thin cells). Boxes are counting-sorted by bucket, with their bounds copied in, so each
// bucket's tests read contiguous memory; a pair is reported only from the bucket of the cell that
// holds the lowest corner of the two boxes' overlap, so it comes out exactly once without a set of
// seen pairs. Boxes that would cover more than eight cells (the few big volumes of a scene) stay
// out of the grid: each looks up the cells it covers (or scans the grid's boxes when that is
// shorter), and big boxes meet each other by sweep and prune on x. So a big box never floods the
// grid, and a call costs about linear time in the number of boxes.
//
// With layers, each box sits on a physics layer and a pair whose layers do not touch is never
// tested: a bucket whose boxes cannot touch each other at all (a crowd of enemies on a layer
// that ignores itself) costs one pass over its boxes instead of a test per pair.
//
// All working memory is kept between calls: a steady scene allocates nothing.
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

    // The cell edges along x, y and z chosen by the last call.
    Vec3 CellSize() const { return cell_; }

  private:
    struct CellRange {
        int32_t lo[3];
        int32_t hi[3];
    };
    struct Key {
        uint32_t bucket;
        uint32_t box;
    };
    // One box in one bucket, its bounds and layer copied in so a bucket's tests read
    // contiguous memory.
    struct Slot {
        Aabb bounds;
        uint32_t box;
        uint32_t bucket;
        uint32_t bit;   // the box's layer
        uint32_t mask;  // the layers it touches
    };

    void ChooseCellSize(const std::vector<Aabb>& boxes);
    void TakeLayers(size_t n, LayerFilter filter);
    bool Touch(uint32_t i, uint32_t j) const { return (masks_[i] & bits_[j]) != 0; }
    CellRange RangeOf(const Aabb& box) const;
    int32_t CellOf(float v, int axis) const;
    uint32_t Bucket(int32_t x, int32_t y, int32_t z) const;
    void AddKeys(uint32_t box, const CellRange& r);
    void SortIntoBuckets(const std::vector<Aabb>& boxes);
    void PairsInBuckets(std::vector<IndexPair>& out) const;
    void BigAgainstGrid(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out);
    void BigAgainstBig(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out);

    Vec3 cell_{1};
    Vec3 invCell_{1};
    uint32_t mask_ = 0;
    std::vector<Key> keys_;       // every (bucket, box) of the grid boxes
    std::vector<uint32_t> ends_;  // per bucket: one past its last slot
    std::vector<Slot> slots_;     // the grid boxes sorted by bucket
    std::vector<uint32_t> gridBoxes_;
    std::vector<uint32_t> bigBoxes_;
    std::vector<CellRange> ranges_;  // per box
    std::vector<uint32_t> stamp_;    // per box: the last big box that looked at it
    std::vector<float> sizes_;       // scratch for the median
    std::vector<uint32_t> bits_;     // per box: its layer's bit
    std::vector<uint32_t> masks_;    // per box: the layers it touches
};

}  // namespace eng
