#include "bench/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every allocation of the process is counted, so a step can show that it allocates nothing.
// GCC sees the replaced new and delete inlined into each other and wrongly calls them mismatched.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<bool> g_watching{false};
thread_local uint64_t t_allocations = 0;
}  // namespace

uint64_t bench::AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

uint64_t bench::ThreadAllocationCount() {
    return t_allocations;
}

void bench::WatchAllocations(bool on) {
    g_watching.store(on, std::memory_order_relaxed);
}

[[gnu::noinline]] void bench::WatchedAllocation(std::size_t size) {
    // Only a place for a debugger to stop at; the empty asm keeps the call.
    asm volatile("" : : "r"(size) : "memory");
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    if (g_watching.load(std::memory_order_relaxed)) bench::WatchedAllocation(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The no-throw form too (temporary buffers of the standard algorithms use it): it must come
// from the same heap as the delete below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    if (g_watching.load(std::memory_order_relaxed)) bench::WatchedAllocation(size);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
