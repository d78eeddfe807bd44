#pragma once
// The broad phase: which boxes of a list overlap, without testing all pairs.
//
// A uniform grid hashed by cell. The cell edge is four times the median box size of the call, so
// a typical box sits in one or two cells and a cell holds a few boxes (measured fastest on the
// game's field of similar small triggers). Boxes are counting-sorted by bucket, with their bounds
// copied in, so each bucket's tests read contiguous memory; a pair is reported only from the
// bucket of the cell that holds the lowest corner of the two boxes' overlap, so it comes out
// exactly once without a set of seen pairs. Boxes that would cover more than eight cells (the few
// big volumes of a scene) stay out of the grid: each looks up the cells it covers (or scans the
// grid's boxes when that is shorter), and big boxes meet each other by sweep and prune on x. So a
// big box never floods the grid, and a call costs about linear time in the number of boxes.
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

class BroadPhase {
  public:
    // Appends every pair i < j of overlapping boxes (touching counts) to out, each once, in no
    // particular order. Boxes with a NaN coordinate overlap nothing.
    void FindPairs(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out);
    // The reference the tests and benchmarks hold the grid to: every pair tested.
    static void FindPairsBruteForce(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out);

    float CellSize() const { return cell_; }

  private:
    struct CellRange {
        int32_t lo[3];
        int32_t hi[3];
    };
    struct Key {
        uint32_t bucket;
        uint32_t box;
    };
    // One box in one bucket, its bounds copied in so a bucket's tests read contiguous memory.
    struct Slot {
        Aabb bounds;
        uint32_t box;
        uint32_t bucket;
    };

    void ChooseCellSize(const std::vector<Aabb>& boxes);
    CellRange RangeOf(const Aabb& box) const;
    int32_t CellOf(float v) const;
    uint32_t Bucket(int32_t x, int32_t y, int32_t z) const;
    void AddKeys(uint32_t box, const CellRange& r);
    void SortIntoBuckets(const std::vector<Aabb>& boxes);
    void PairsInBuckets(std::vector<IndexPair>& out) const;
    void BigAgainstGrid(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out);
    void BigAgainstBig(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out);

    float cell_ = 1;
    float invCell_ = 1;
    uint32_t mask_ = 0;
    std::vector<Key> keys_;       // every (bucket, box) of the grid boxes
    std::vector<uint32_t> ends_;  // per bucket: one past its last slot
    std::vector<Slot> slots_;     // the grid boxes sorted by bucket
    std::vector<uint32_t> gridBoxes_;
    std::vector<uint32_t> bigBoxes_;
    std::vector<CellRange> ranges_;  // per box
    std::vector<uint32_t> stamp_;    // per box: the last big box that looked at it
    std::vector<float> sizes_;       // scratch for the median
};

}  // namespace eng
