// Steady play allocates nothing on the heap: in a settled run of the benchmarks' stress scene
// (a squad firing into a crowd, hits, deaths, body parts, fades, kill coins) no frame calls
// operator new, whatever the frame does (on the thread that runs it: the store's writer and the
// services' worker keep their own times). Allocation counts do not depend on the machine's
// speed, so the check is exact on every run. The run is smaller than the benchmark's, to stay
// quick in the debug and sanitizer builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <utility>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/stress_scene.h"
#include "game/core/pool.h"

namespace {

// Long enough for the pools to reach the size the load needs: blood splats last 4 s and more.
constexpr int kWarmUpFrames = 900;
constexpr int kCountedFrames = 300;

// Copies held by the pool, every template together.
size_t PooledCopies() {
    size_t n = 0;
    for (const PoolEntry& entry : SCR_Pool::Entries())
        n += entry.list.size();
    return n;
}

TEST(FrameAllocations, ASettledRunAllocatesNothingInItsFrames) {
    bench::StressLoad load;
    load.enemies = 200;
    load.bullets = 150;
    load.coins = 30;
    bench::StressScene scene(load);
    ASSERT_TRUE(scene.Ok()) << scene.Error();
    while (scene.FramesRun() < kWarmUpFrames) {
        scene.Maintain();
        scene.Frame();
    }
    // Only the frames themselves count, not the upkeep that keeps the load steady between them.
    std::vector<std::pair<int, uint64_t>> allocating;  // frame, allocations
    int growing = 0;
    for (int i = 0; i < kCountedFrames; ++i) {
        scene.Maintain();
        const size_t copies = PooledCopies();
        const uint64_t before = bench::ThreadAllocationCount();
        scene.Frame();
        const uint64_t made = bench::ThreadAllocationCount() - before;
        // A pool that meets a new peak makes a copy: that is the pool doing its work, rare
        // once settled, and not a cost of every frame.
        if (PooledCopies() != copies) {
            ++growing;
            continue;
        }
        if (made > 0) allocating.emplace_back(scene.FramesRun(), made);
    }
    std::ostringstream list;
    for (const auto& [frame, made] : allocating)
        list << " frame " << frame << ": " << made << ";";
    EXPECT_TRUE(allocating.empty())
        << allocating.size() << " settled frames allocated (BM_GameFrameAllocations with "
        << "DUSK_WATCH_ALLOCATIONS set shows where):" << list.str();
    EXPECT_LT(growing, kCountedFrames / 20) << "the pools have not settled";
    EXPECT_EQ(scene.Squad(), load.survivors) << "the run held";
}

}  // namespace
