#pragma once
// The object pool: copies of templates made once and handed out again.
//
// Copies are kept per template (by the template's identity). A copy is free when its own active
// flag is off, whatever its parents' flags; users give a copy back by switching it off and never
// destroy it. GetFreeObject hands out the first free copy in the order they were made, or makes
// a new one at the template's own position at the scene root; either way the copy is switched
// on, so its activation step has run when the caller gets it.
//
// Entries live for the whole process; Flush forgets them all and runs before every scene
// reload (the copies die with the old scene). A copy destroyed in spite of the rule reads as
// none in its list and is left out (and dropped) rather than handed out. Main thread only.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/prefab.h"
#include "engine/core/world.h"

struct PoolEntry final : eng::ObjectWatcher {
    const eng::Prefab* templateObject;            // the template whose copies this entry holds
    std::vector<eng::Ref<eng::GameObject>> list;  // every copy made, in the order made

    explicit PoolEntry(const eng::Prefab* prefab) : templateObject(prefab) {}
    PoolEntry(const PoolEntry&) = delete;
    PoolEntry& operator=(const PoolEntry&) = delete;
    ~PoolEntry() = default;

    // Each copy tells its entry when it is switched off or released, so a request takes the
    // lowest free place from a heap instead of walking every copy in use.
    void SwitchedOff(uint32_t place) override;
    void Released(uint32_t place) override;

    std::vector<uint32_t> freePlaces;  // min-heap of places of copies switched off
    std::vector<uint8_t> queued;       // per place: already in freePlaces
    uint32_t firstLost = UINT32_MAX;   // lowest place of a released copy, if any
};

class SCR_Pool {
  public:
    // An active copy of `prefab`; never none.
    static eng::GameObject* GetFreeObject(const eng::Prefab& prefab);
    static eng::GameObject* GetFreeObjectFromEntry(PoolEntry& entry, const eng::Prefab& prefab);
    // Every copy of `prefab`, free or in use (an empty entry is made when there is none).
    static const std::vector<eng::Ref<eng::GameObject>>& GetObjectList(const eng::Prefab& prefab);
    // Moves every copy to the scene root, keeping its world position, and switches it off.
    static void DeactivateAllObject();
    // Forgets every entry; the copies themselves are not touched.
    static void Flush();

    static const std::deque<PoolEntry>& Entries() { return entries; }

  private:
    static PoolEntry& EntryOf(const eng::Prefab& prefab);

    // A deque, so an entry stays put while a new copy's creation step asks for other templates.
    inline static std::deque<PoolEntry> entries;
};

// Attach to a world (world.System<SCR_PoolFlushOnReload>()) to flush the pool right before
// every scene reload of that world, whoever asks for the reload.
class SCR_PoolFlushOnReload : public eng::WorldSystem {
  public:
    explicit SCR_PoolFlushOnReload(eng::World& /*world*/) {}
    void SceneUnloading() override { SCR_Pool::Flush(); }
};
