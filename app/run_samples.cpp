#include "app/run_samples.h"

#include <unistd.h>
#include <fstream>

#include "engine/core/handle.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/enemies/enemy_spawner.h"
#include "game/ui/popup_claim.h"

#if defined(__SANITIZE_ADDRESS__)
#define DUSK_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DUSK_ASAN_HEAP 1
#endif
#endif
#if defined(DUSK_ASAN_HEAP)
// From the sanitizers' run-time (its header comes with clang only, the function with both).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {
namespace {

// Resident memory from the kernel's page counts; 0 where there is no /proc (the browser).
int64_t ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0;
    int64_t resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * sysconf(_SC_PAGESIZE) / 1024;
}

// Bytes the program holds on the heap: exact, unlike resident memory, which keeps freed pages.
// The sanitizers' allocator replaces the C library's, so each is asked for its own count.
int64_t HeapKb() {
#if defined(DUSK_ASAN_HEAP)
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes() / 1024);
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>((info.uordblks + info.hblkhd) / 1024);
#else
    return 0;
#endif
}

// What heapKb counts, so a reader knows whether it is the program's whole heap.
constexpr const char* kHeapCounter =
#if defined(DUSK_ASAN_HEAP)
    "sanitizer";
#elif defined(__GLIBC__)
    "malloc";
#else
    "none";
#endif

int64_t PooledCopies() {
    size_t copies = 0;
    for (const PoolEntry& entry : SCR_Pool::Entries())
        copies += entry.list.size();
    return static_cast<int64_t>(copies);
}

nlohmann::json Sample(const eng::World& world, double wallSeconds) {
    const auto levels = SCR_Modules::GetModule<SCR_LevelManager>();
    return {{"seconds", eng::Time::UnscaledNow()},
            {"frames", eng::Time::FrameCount()},
            {"wallSeconds", wallSeconds},
            {"rssKb", ResidentKb()},
            {"heapKb", HeapKb()},
            {"objects", world.ObjectCount()},
            {"handles", eng::LiveHandleCount()},
            {"updating", world.StepListSize(eng::Step::Update)},
            {"pooled", PooledCopies()},
            {"logEntries", eng::LogEntries().size()},
            {"errors", eng::LogErrors().size()},
            {"level", levels ? levels->Level() : 0},
            {"runs", SCR_Gameplay::runs},
            {"victories", SCR_Gameplay::victories},
            {"defeats", SCR_Gameplay::defeats},
            {"continues", SCR_Gameplay::continues},
            {"claims", SCR_PopupClaim::claims},
            {"kills", SCR_EnemySpawner::totalKills},
            {"sceneLoads", world.SceneLoads()}};
}

}  // namespace

void RunSampler::AfterFrame(const eng::World& world, double wallSeconds) {
    if (world.SceneLoads() != seenLoads_) {
        // The first load is the start itself; only returns to the menu are compared.
        if (seenLoads_ >= 0) reloads_.push_back(Sample(world, wallSeconds));
        seenLoads_ = world.SceneLoads();
    }
    if (eng::Time::UnscaledNow() + 1e-9 < nextDue_) return;
    samples_.push_back(Sample(world, wallSeconds));
    nextDue_ += period_;
}

nlohmann::json RunSampler::ToJson() const {
    return {{"heapCounter", kHeapCounter}, {"samples", samples_}, {"reloads", reloads_}};
}

}  // namespace app
