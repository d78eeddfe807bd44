#pragma once
// Every heap allocation of the benchmark process, counted by the replaced operator new in
// bench_physics.cpp, so any benchmark can show how much a step allocates.
#include <cstdint>

namespace bench {

uint64_t AllocationCount();

}  // namespace bench
