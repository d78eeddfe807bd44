#include "engine/core/handle.h"

#include <vector>

#include "engine/statics/statics.h"

namespace eng {

const detail::HandleSlot* detail::g_handleSlots = nullptr;
uint32_t detail::g_handleSlotCount = 0;

namespace {

using Slot = detail::HandleSlot;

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

const StaticsOwner kStatics{
    StaticLasting("eng::Table()::table", "no slots",
                  "every object's handle slot; a slot's generation tells a stale handle"),
    StaticLasting("eng::detail::g_handleSlots", "none", "the slots, read by handles inline"),
    StaticLasting("eng::detail::g_handleSlotCount", "0", "how many slots there are"),
};

}  // namespace

Object::Object() {
    HandleTable& t = Table();
    if (t.freeList.empty()) {
        t.slots.push_back({});
        index_ = static_cast<uint32_t>(t.slots.size() - 1);
        detail::g_handleSlots = t.slots.data();
        detail::g_handleSlotCount = static_cast<uint32_t>(t.slots.size());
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

uint32_t LiveHandleCount() {
    return Table().live;
}

}  // namespace eng
