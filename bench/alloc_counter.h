#pragma once
// Every heap allocation of the process, counted by the replaced operator new of
// alloc_counter.cpp, so any benchmark can show how much a step allocates (and the allocation
// test can pin a steady frame at none).
//
// To find where a counted step allocates: while watching is on, every allocation also calls
// WatchedAllocation, which does nothing but gives a debugger a place to stop
// (BM_GameFrameAllocations watches its frames when DUSK_WATCH_ALLOCATIONS is set; see
// docs/benchmarks.md).
#include <cstddef>
#include <cstdint>

namespace bench {

uint64_t AllocationCount();
// The calling thread's allocations only: a frame is the main thread's work, while the store's
// writer and the services' worker allocate on their own threads at times of their own.
uint64_t ThreadAllocationCount();
void WatchAllocations(bool on);
void WatchedAllocation(std::size_t size);

}  // namespace bench
