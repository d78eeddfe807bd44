/*
 * Hands out copies of prefabs and takes them back by their active flag: a listed copy that is
 * switched off is free, so callers return one just by deactivating it.
 */
#include "core/pool.h"

#include <algorithm>

#include "engine/core/world.h"

PoolEntry& SCR_Pool::EntryOf(const eng::Prefab& prefab) {
    // Matched by the template's address, so equal prefabs at two addresses keep separate lists.
    for (PoolEntry& entry : entries)
        if (entry.templateObject == &prefab) return entry;
    return entries.emplace_back(&prefab);
}

eng::GameObject* SCR_Pool::GetFreeObject(const eng::Prefab& prefab) {
    return GetFreeObjectFromEntry(EntryOf(prefab), prefab);
}

eng::GameObject* SCR_Pool::GetFreeObjectFromEntry(PoolEntry& entry, const eng::Prefab& prefab) {
    eng::GameObject* free = nullptr;
    bool lostCopies = false;
    for (const auto& ref : entry.list) {
        eng::GameObject* copy = ref.Get();
        if (!copy) {
            lostCopies = true;
            continue;
        }
        if (!copy->ActiveSelf()) {
            free = copy;
            break;
        }
    }
    // Erasing waits until the loop is done, as it would upset the iteration. With a list of gone,
    // active, inactive, the third is reused and the first dropped.
    if (lostCopies) std::erase_if(entry.list, [](const auto& ref) { return !ref; });
    if (!free) {
        free = eng::Instantiate(prefab);
        entry.list.emplace_back(free);
    }
    free->SetActive(true);
    return free;
}

// An unknown prefab gets a new, empty entry here.
std::vector<eng::Ref<eng::GameObject>>& SCR_Pool::GetObjectList(const eng::Prefab& prefab) {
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
    // Drops only the handles; the copies themselves live on but are not reused.
    entries.clear();
}
