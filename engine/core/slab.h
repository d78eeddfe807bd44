#pragma once
// Same-sized slots in blocks that the world owns. Every component of one type lives in one slab,
// and every scene object in another, so a walk over many of one kind (the enemies' Update, their
// fades, their relays) reads neighbouring memory instead of hopping over the whole heap. A slot
// given back is handed out again before the slab grows, lowest slot first, so the live ones stay
// packed at the front and a copy made after another was destroyed takes the dead one's memory.
//
// A slab only hands out and takes back raw memory: whoever takes a slot builds the object in it
// and destroys it before giving the slot back. Builds with AddressSanitizer poison every slot
// that is not handed out, so a pointer kept past its object's end is still caught.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Where a world's objects and components live: its slabs, or each in a heap block of its own
// (new and delete, as before the slabs), which the tests hold the slabs to.
enum class MemoryKind { Slabs, Heap };

class Slab {
  public:
    Slab(size_t size, size_t align, MemoryKind kind = MemoryKind::Slabs);
    ~Slab();
    Slab(const Slab&) = delete;
    Slab& operator=(const Slab&) = delete;

    // The lowest free slot; a new block when none is free.
    void* Take();
    // Back to the free slots; at must come from Take and hold no object any more.
    void Give(void* at);

    size_t SlotSize() const { return slotSize_; }
    size_t Live() const { return live_; }
    size_t Capacity() const { return capacity_; }
    // The slot's number: blocks in the order they were added, slots in address order within one.
    // Only for memory of a slab of kind Slabs.
    uint32_t SlotOf(const void* at) const;

  private:
    struct Block {
        char* bytes;
        uint32_t first;  // number of its first slot
        uint32_t count;
    };
    void Grow();

    size_t slotSize_;
    size_t align_;
    MemoryKind kind_;
    std::vector<Block> blocks_;
    // Slots given back, as a min-heap of their numbers; slots from fresh_ on were never handed
    // out. Room for every slot is kept, so giving one back never allocates.
    std::vector<uint32_t> given_;
    uint32_t fresh_ = 0;
    size_t capacity_ = 0;
    size_t live_ = 0;
};

// One slab per component type (by its type id) and one for the scene objects: the world's own,
// torn down after the last object.
class ObjectMemory {
  public:
    explicit ObjectMemory(MemoryKind kind = MemoryKind::Slabs);
    ~ObjectMemory();
    ObjectMemory(const ObjectMemory&) = delete;
    ObjectMemory& operator=(const ObjectMemory&) = delete;

    Slab& Objects() { return objects_; }
    Slab& Components(uint32_t typeId, size_t size, size_t align);
    // The slab of a type id already in use, or nullptr.
    Slab* ComponentsOf(uint32_t typeId) {
        return typeId < components_.size() ? components_[typeId] : nullptr;
    }

    MemoryKind Kind() const { return kind_; }

  private:
    MemoryKind kind_;
    Slab objects_;
    std::vector<Slab*> components_;  // owned; by type id
};

}  // namespace eng
