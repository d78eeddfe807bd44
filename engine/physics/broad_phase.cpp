#include "engine/physics/broad_phase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace eng {
namespace {

constexpr float kMinCell = 1e-4f;
// The cell edge in typical box extents. With each box filed once and the crowded layers never
// looking, small cells pay: 1.5 to 2 measured fastest on the game's stress scene, 4 a fifth slower.
constexpr float kCellsPerSize = 2;
// The typical extent along an axis: the one nine boxes in ten stay within. The median let the
// larger half of a mix be big boxes: with 250 enemies among 500 bullets and 100 coins, the
// enemies' eight-unit height spanned fourteen cells and each enemy looked through them all.
constexpr size_t kTypicalShare = 9;  // in tenths
// The cell size is chosen again after this many calls, or sooner when the boxes' count moves by
// more than a quarter or their mean size along an axis by more than half.
constexpr uint32_t kChooseEvery = 64;
constexpr double kSizeDrift = 1.5;

bool HasNaN(const Aabb& b) {
    return std::isnan(b.min.x) || std::isnan(b.min.y) || std::isnan(b.min.z) ||
           std::isnan(b.max.x) || std::isnan(b.max.y) || std::isnan(b.max.z);
}

bool Drifted(double now, double then) {
    return now > then * kSizeDrift || then > now * kSizeDrift;
}

}  // namespace

BroadPhase::CellRange BroadPhase::RangeOf(const Aabb& b) const {
#ifdef __SSE2__
    // The six cells at once, four lanes and two, with the same steps as CellAt: the box's
    // corners are six floats in a row, the range six ints in a row.
    static_assert(sizeof(Aabb) == 6 * sizeof(float) && sizeof(CellRange) == 6 * sizeof(int32_t));
    const float* v = &b.min.x;
    const __m128 limit = _mm_set1_ps(kCellLimit);
    const __m128 lowest = _mm_set1_ps(-kCellLimit);
    auto cells = [&](__m128 values, __m128 base, __m128 inv) {
        const __m128 f =
            _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_sub_ps(values, base), inv), lowest), limit);
        const __m128i i = _mm_cvttps_epi32(f);
        // The comparison is all ones (-1) where truncation went up.
        return _mm_add_epi32(i, _mm_castps_si128(_mm_cmplt_ps(f, _mm_cvtepi32_ps(i))));
    };
    const __m128 first = _mm_loadu_ps(v);  // min.x, min.y, min.z, max.x
    const __m128 second = _mm_setr_ps(v[4], v[5], 0, 0);
    const __m128i a = cells(first, _mm_setr_ps(base_[0], base_[1], base_[2], base_[0]),
                            _mm_setr_ps(invCell_[0], invCell_[1], invCell_[2], invCell_[0]));
    const __m128i c = cells(second, _mm_setr_ps(base_[1], base_[2], 0, 0),
                            _mm_setr_ps(invCell_[1], invCell_[2], 0, 0));
    int32_t out[8];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), c);
    CellRange r;
    std::memcpy(&r, out, sizeof r);
    return r;
#else
    return {{CellAt(b.min.x, base_[0], invCell_[0]), CellAt(b.min.y, base_[1], invCell_[1]),
             CellAt(b.min.z, base_[2], invCell_[2])},
            {CellAt(b.max.x, base_[0], invCell_[0]), CellAt(b.max.y, base_[1], invCell_[1]),
             CellAt(b.max.z, base_[2], invCell_[2])}};
#endif
}

uint64_t BroadPhase::CellCount(const CellRange& r) {
    // Saturates instead of wrapping: a range of 2^22 x 2^21 x 2^21 cells must not count as none.
    constexpr uint64_t kMany = uint64_t{1} << 32;
    uint64_t n = 1;
    for (int i = 0; i < 3; ++i) {
        n *= static_cast<uint64_t>(static_cast<int64_t>(r.hi[i]) - r.lo[i] + 1);
        if (n > kMany) return kMany;
    }
    return n;
}

// ---- the cell size ---------------------------------------------------------------------------

bool BroadPhase::CellSizeStale(size_t n) const {
    return !chosen_ || drifted_ || callsSinceChoice_ >= kChooseEvery || 4 * n < 3 * chosenCount_ ||
           3 * n > 4 * chosenCount_;
}

// The cells start at the lowest edge of the boxes that fit in one, rather than at 0: when a whole
// field is less than a cell deep along an axis (the game's volumes, all about the same height),
// it then lies in one layer of cells instead of straddling two.
float BroadPhase::LowestEdge(const std::vector<Aabb>& boxes, int axis, float cell) {
    float lowest = INFINITY;
    for (const Aabb& b : boxes) {
        const float lo = b.min[axis];
        if (b.max[axis] - lo <= cell) lowest = std::min(lowest, lo);
    }
    return std::isfinite(lowest) ? lowest : 0.0f;
}

void BroadPhase::ChooseCellSize(const std::vector<Aabb>& boxes) {
    // Per axis, a high share rather than the mean or the largest: a few huge volumes must not
    // coarsen the grid for everyone. Per axis because the game's volumes are not cubes: an enemy's
    // hit volume is eight units tall and under one wide, and cubic cells sized by its height would
    // put the whole field in a handful of cells.
    float typical[3] = {0, 0, 0};
    for (int axis = 0; axis < 3; ++axis) {
        sizes_.clear();
        for (const Aabb& b : boxes) {
            const float s = b.max[axis] - b.min[axis];
            if (std::isfinite(s)) sizes_.push_back(s);
        }
        if (sizes_.empty()) continue;
        auto at = sizes_.begin() + static_cast<std::ptrdiff_t>(sizes_.size() * kTypicalShare / 10);
        std::nth_element(sizes_.begin(), at, sizes_.end());
        typical[axis] = *at;
    }
    // An axis where most boxes are flat takes the coarsest of the others, so the few boxes that
    // do have depth there still fit in a cell or two.
    float fallback = 0;
    for (float m : typical)
        fallback = std::max(fallback, m > 0 ? std::max(kCellsPerSize * m, kMinCell) : 0.0f);
    if (fallback <= 0) fallback = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        cell_[axis] =
            typical[axis] > 0 ? std::max(kCellsPerSize * typical[axis], kMinCell) : fallback;
        invCell_[axis] = 1.0f / cell_[axis];
        base_[axis] = LowestEdge(boxes, axis, cell_[axis]);
    }
    chosen_ = true;
    chosenCount_ = boxes.size();
    callsSinceChoice_ = 0;
    chosenMean_[0] = chosenMean_[1] = chosenMean_[2] = -1;  // taken from this call's sizes
}

// The mean finite extent per axis of this call's boxes: against the one at the last choice, it
// tells whether the next call should choose again.
void BroadPhase::NoteSizes(size_t n, const float sum[3]) {
    ++callsSinceChoice_;
    drifted_ = false;
    for (int axis = 0; axis < 3; ++axis) {
        const double mean = n ? static_cast<double>(sum[axis]) / static_cast<double>(n) : 0.0;
        if (chosenMean_[axis] < 0) chosenMean_[axis] = mean;
        drifted_ = drifted_ || Drifted(mean, chosenMean_[axis]);
    }
}

void BroadPhase::TakeLayers(size_t n, LayerFilter filter) {
    layer_.resize(n);
    if (!filter.layers || !filter.masks) {
        std::fill(layer_.begin(), layer_.end(), uint8_t{0});
        std::fill(std::begin(layerMasks_), std::end(layerMasks_), ~0u);
        return;
    }
    const std::vector<uint8_t>& layers = *filter.layers;
    for (size_t i = 0; i < n; ++i)
        layer_[i] = static_cast<uint8_t>(layers[i] & 31u);
    std::copy(filter.masks, filter.masks + 32, layerMasks_);
}

void BroadPhase::RankLayers() {
    uint32_t count[32] = {};
    for (uint32_t i : gridBoxes_)
        ++count[layer_[i]];
    // The most crowded first; an insertion sort, as 32 entries need no more.
    uint8_t order[32];
    for (uint8_t l = 0; l < 32; ++l) {
        uint8_t at = l;
        for (; at > 0 && count[order[at - 1]] < count[l]; --at)
            order[at] = order[at - 1];
        order[at] = l;
    }
    uint32_t before = 0;  // the bits of the layers ranked so far
    ranks_ = 1;
    for (uint8_t r = 0; r < 32; ++r) {
        const uint8_t layer = order[r];
        rankOf_[layer] = r;
        before |= 1u << layer;
        seeks_[r] = (layerMasks_[layer] & before) != 0;
        if (count[layer] > 0) ranks_ = r + 1u;
    }
}

void BroadPhase::SortGridBoxesByRank() {
    // A stable counting sort by rank; the sort into buckets after it is stable too, so each
    // bucket holds its boxes by rank.
    uint32_t start[33] = {};
    for (uint32_t i : gridBoxes_)
        ++start[rankOf_[layer_[i]] + 1];
    for (int r = 0; r < 32; ++r)
        start[r + 1] += start[r];
    byRank_.resize(gridBoxes_.size());
    for (uint32_t i : gridBoxes_)
        byRank_[start[rankOf_[layer_[i]]]++] = i;
    gridBoxes_.swap(byRank_);
}

// ---- the pairs -------------------------------------------------------------------------------

void BroadPhase::FindPairs(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out,
                           LayerFilter filter) {
    if (CellSizeStale(boxes.size())) ChooseCellSize(boxes);
    TakeLayers(boxes.size(), filter);
    gridBoxes_.clear();
    bigBoxes_.clear();
    oddBoxes_.clear();
    ranges_.resize(boxes.size());
    // The extent of the grid boxes' first cells: a grid box sits in the cell of its lowest corner.
    // In locals, so the loop keeps them in registers.
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, z0 = INT32_MAX;
    int32_t x1 = INT32_MIN, y1 = INT32_MIN, z1 = INT32_MIN;
    float sizeSum[3] = {0, 0, 0};
    size_t sized = 0;
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        const Aabb& b = boxes[i];
        if (!(b.min.x <= b.max.x && b.min.y <= b.max.y && b.min.z <= b.max.z)) {
            // Turned inside out along an axis (never made by a shape's bounds), or broken.
            if (!HasNaN(b)) oddBoxes_.push_back(i);
            continue;
        }
        const Vec3 size = b.max - b.min;
        if (std::isfinite(size.x + size.y + size.z)) {
            sizeSum[0] += size.x;
            sizeSum[1] += size.y;
            sizeSum[2] += size.z;
            ++sized;
        }
        const CellRange r = RangeOf(b);
        ranges_[i] = r;
        const int32_t reach =
            std::max(r.hi[0] - r.lo[0], std::max(r.hi[1] - r.lo[1], r.hi[2] - r.lo[2]));
        if (reach > 1) {
            bigBoxes_.push_back(i);
            continue;
        }
        gridBoxes_.push_back(i);
        x0 = std::min(x0, r.lo[0]);
        y0 = std::min(y0, r.lo[1]);
        z0 = std::min(z0, r.lo[2]);
        x1 = std::max(x1, r.lo[0]);
        y1 = std::max(y1, r.lo[1]);
        z1 = std::max(z1, r.lo[2]);
    }
    const CellRange extent = {{x0, y0, z0}, {x1, y1, z1}};
    NoteSizes(sized, sizeSum);
    RankLayers();
    dense_ = FitsDense(extent);
    if (dense_) {
        BuildDense(boxes);
        PairsInDense(out);
    } else {
        SortGridBoxesByRank();
        BuildHashed(boxes);
        PairsInHashed(out);
    }
    BigAgainstGrid(boxes, out);
    BigAgainstBig(boxes, out);
    OddAgainstAll(boxes, out);
}

void BroadPhase::OddAgainstAll(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out) const {
    // An odd box meets every box the plain way; a pair of two odd boxes once, from the first.
    for (size_t k = 0; k < oddBoxes_.size(); ++k) {
        const uint32_t odd = oddBoxes_[k];
        for (uint32_t j = 0; j < boxes.size(); ++j) {
            const bool bothOdd = std::binary_search(oddBoxes_.begin(), oddBoxes_.end(), j);
            if ((bothOdd && j <= odd) || !Touch(odd, j) || !Overlaps(boxes[odd], boxes[j]))
                continue;
            out.push_back(odd < j ? IndexPair{odd, j} : IndexPair{j, odd});
        }
    }
}

void BroadPhase::FindPairsBruteForce(const std::vector<Aabb>& boxes, std::vector<IndexPair>& out) {
    const uint32_t n = static_cast<uint32_t>(boxes.size());
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = i + 1; j < n; ++j)
            if (Overlaps(boxes[i], boxes[j])) out.push_back({i, j});
}

}  // namespace eng
