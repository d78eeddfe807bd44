#include "engine/core/handle.h"

#include <vector>

namespace eng {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct HandleTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    uint32_t live = 0;
};

// Never destroyed: a static Ref (a service kept for the whole process, a singleton's
// Instance) may still be read by another static's destructor at exit, after this table's
// own destructor would have run.
HandleTable& Table() {
    static HandleTable* table = new HandleTable;
    return *table;
}

}  // namespace

Object::Object() {
    HandleTable& t = Table();
    if (t.freeList.empty()) {
        t.slots.push_back({});
        index_ = static_cast<uint32_t>(t.slots.size() - 1);
    } else {
        index_ = t.freeList.back();
        t.freeList.pop_back();
    }
    Slot& slot = t.slots[index_];
    slot.object = this;
    generation_ = slot.generation;
    ++t.live;
}

Object::~Object() {
    HandleTable& t = Table();
    Slot& slot = t.slots[index_];
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    t.freeList.push_back(index_);
    --t.live;
}

Object* ResolveHandle(uint32_t index, uint32_t generation) {
    const HandleTable& t = Table();
    if (index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[index];
    return slot.generation == generation ? slot.object : nullptr;
}

uint32_t LiveHandleCount() {
    return Table().live;
}

}  // namespace eng
