#include "game/core/pool.h"

#include <algorithm>
#include <functional>

#include "engine/core/world.h"
#include "engine/statics/statics.h"

namespace {

constexpr uint32_t kNoPlace = UINT32_MAX;

void PushFree(PoolEntry& entry, uint32_t place) {
    if (entry.queued[place]) return;
    entry.queued[place] = 1;
    entry.freePlaces.push_back(place);
    std::push_heap(entry.freePlaces.begin(), entry.freePlaces.end(), std::greater<>());
}

// The lowest place whose copy is free, taken off the heap; kNoPlace when none is. Places whose
// copy was switched on again since, or released, are dropped on the way.
uint32_t PopFree(PoolEntry& entry) {
    while (!entry.freePlaces.empty()) {
        std::pop_heap(entry.freePlaces.begin(), entry.freePlaces.end(), std::greater<>());
        const uint32_t place = entry.freePlaces.back();
        entry.freePlaces.pop_back();
        entry.queued[place] = 0;
        const eng::GameObject* copy = entry.list[place].Get();
        if (copy && !copy->ActiveSelf()) return place;
    }
    return kNoPlace;
}

// Drops the released copies from the list and numbers the rest again from the front.
void DropLost(PoolEntry& entry) {
    std::erase_if(entry.list, [](const auto& ref) { return !ref; });
    entry.freePlaces.clear();
    entry.queued.assign(entry.list.size(), 0);
    entry.firstLost = kNoPlace;
    for (size_t i = 0; i < entry.list.size(); ++i) {
        eng::GameObject* copy = entry.list[i].Get();
        copy->SetWatcher(&entry, static_cast<uint32_t>(i));
        if (!copy->ActiveSelf()) PushFree(entry, static_cast<uint32_t>(i));
    }
}

}  // namespace

void PoolEntry::SwitchedOff(uint32_t place) {
    PushFree(*this, place);
}

void PoolEntry::Released(uint32_t place) {
    firstLost = std::min(firstLost, place);
}

PoolEntry& SCR_Pool::EntryOf(const eng::Prefab& prefab) {
    for (PoolEntry& entry : entries)
        if (entry.templateObject == &prefab) return entry;
    return entries.emplace_back(&prefab);
}

eng::GameObject* SCR_Pool::GetFreeObject(const eng::Prefab& prefab) {
    return GetFreeObjectFromEntry(EntryOf(prefab), prefab);
}

eng::GameObject* SCR_Pool::GetFreeObjectFromEntry(PoolEntry& entry, const eng::Prefab& prefab) {
    uint32_t place = PopFree(entry);
    // Released copies in front of the first free one (or anywhere, when none is free) are
    // dropped, as a walk from the front would meet them.
    if (entry.firstLost < place) {
        DropLost(entry);
        place = PopFree(entry);
    }
    eng::GameObject* free = nullptr;
    if (place != kNoPlace) {
        free = entry.list[place].Get();
    } else {
        free = eng::Instantiate(prefab);
        free->SetWatcher(&entry, static_cast<uint32_t>(entry.list.size()));
        entry.list.emplace_back(free);
        entry.queued.push_back(0);
        // Room for every copy to be free at once, so switching one off never allocates.
        entry.freePlaces.reserve(entry.list.capacity());
    }
    free->SetActive(true);
    return free;
}

const std::vector<eng::Ref<eng::GameObject>>& SCR_Pool::GetObjectList(const eng::Prefab& prefab) {
    return EntryOf(prefab).list;
}

void SCR_Pool::DeactivateAllObject() {
    // By index: a deactivation step may take other copies from the pool meanwhile.
    for (size_t e = 0; e < entries.size(); ++e)
        for (size_t i = 0; i < entries[e].list.size(); ++i)
            if (eng::GameObject* copy = entries[e].list[i].Get()) {
                copy->SetParent(nullptr, true);
                copy->SetActive(false);
            }
}

void SCR_Pool::Flush() {
    // The copies outlive their entries for a moment (they die with the old scene).
    for (PoolEntry& entry : entries)
        for (const auto& ref : entry.list)
            if (eng::GameObject* copy = ref.Get()) copy->SetWatcher(nullptr, 0);
    entries.clear();
}

namespace {
const eng::StaticsOwner kStatics{
    eng::StaticWith(
        eng::StaticKind::Play, "SCR_Pool::entries", "empty",
        "flushed by the screen director right before a reload; the list itself lives on",
        SCR_Pool::Flush, [] { return SCR_Pool::Entries().empty(); }, eng::OnReload::Renewed),
};
}  // namespace
