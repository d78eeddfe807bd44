#include "engine/core/slab.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <new>

#include "engine/core/game_object.h"

#if defined(__SANITIZE_ADDRESS__)
#define DUSK_SLAB_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DUSK_SLAB_POISON 1
#endif
#endif
#if DUSK_SLAB_POISON
#include <sanitizer/asan_interface.h>
#define DUSK_POISON(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define DUSK_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
#else
#define DUSK_POISON(at, size) ((void)(at), (void)(size))
#define DUSK_UNPOISON(at, size) ((void)(at), (void)(size))
#endif

namespace eng {
namespace {

// The first block holds at least this many slots or bytes; each later block doubles the slab,
// up to the largest block.
constexpr size_t kFirstSlots = 16;
constexpr size_t kFirstBytes = 4096;
constexpr size_t kLargestBytes = size_t{1} << 20;

}  // namespace

Slab::Slab(size_t size, size_t align, MemoryKind kind)
    : slotSize_((std::max<size_t>(size, 1) + align - 1) / align * align),
      align_(align),
      kind_(kind) {}

Slab::~Slab() {
    // Every object is gone by now (the world destroys them first); a slot still handed out
    // here would be a leak of its object, not of the memory.
    assert(live_ == 0);
    for (const Block& b : blocks_) {
        DUSK_UNPOISON(b.bytes, b.count * slotSize_);
        ::operator delete(b.bytes, std::align_val_t(align_));
    }
}

void Slab::Grow() {
    size_t count = capacity_ == 0 ? std::max(kFirstSlots, kFirstBytes / slotSize_) : capacity_;
    count = std::max<size_t>(1, std::min(count, std::max(kFirstSlots, kLargestBytes / slotSize_)));
    auto* bytes = static_cast<char*>(::operator new(count* slotSize_, std::align_val_t(align_)));
    DUSK_POISON(bytes, count * slotSize_);
    blocks_.push_back({bytes, static_cast<uint32_t>(capacity_), static_cast<uint32_t>(count)});
    capacity_ += count;
    given_.reserve(capacity_);
}

void* Slab::Take() {
    if (kind_ == MemoryKind::Heap) {
        ++live_;
        return ::operator new(slotSize_, std::align_val_t(align_));
    }
    uint32_t slot;
    if (!given_.empty()) {
        std::pop_heap(given_.begin(), given_.end(), std::greater<>());
        slot = given_.back();
        given_.pop_back();
    } else {
        if (fresh_ == capacity_) Grow();
        slot = fresh_++;
    }
    // Blocks are few (each doubles the slab), so the walk is short.
    for (const Block& b : blocks_) {
        if (slot - b.first < b.count) {
            char* at = b.bytes + (slot - b.first) * slotSize_;
            DUSK_UNPOISON(at, slotSize_);
            ++live_;
            return at;
        }
    }
    return nullptr;  // not reached: every slot number lies in a block
}

uint32_t Slab::SlotOf(const void* at) const {
    const auto* p = static_cast<const char*>(at);
    for (const Block& b : blocks_)
        if (p >= b.bytes && p < b.bytes + b.count * slotSize_)
            return b.first + static_cast<uint32_t>(static_cast<size_t>(p - b.bytes) / slotSize_);
    assert(false && "memory from another slab");
    return UINT32_MAX;
}

void Slab::Give(void* at) {
    if (kind_ == MemoryKind::Heap) {
        ::operator delete(at, std::align_val_t(align_));
        --live_;
        return;
    }
    const uint32_t slot = SlotOf(at);
    DUSK_POISON(at, slotSize_);
    given_.push_back(slot);
    std::push_heap(given_.begin(), given_.end(), std::greater<>());
    --live_;
}

ObjectMemory::ObjectMemory(MemoryKind kind)
    : kind_(kind), objects_(sizeof(GameObject), alignof(GameObject), kind) {}

ObjectMemory::~ObjectMemory() {
    for (Slab* s : components_)
        delete s;
}

Slab& ObjectMemory::Components(uint32_t typeId, size_t size, size_t align) {
    if (typeId >= components_.size()) components_.resize(typeId + 1, nullptr);
    Slab*& s = components_[typeId];
    if (!s) s = new Slab(size, align, kind_);
    return *s;
}

}  // namespace eng
