#pragma once
// The ground places of a long list of scene objects (a crowd) as one flat array, kept current
// for searches that read every place many times a frame: the guns' nearest-enemy searches,
// sixteen a frame over a thousand enemies, walk it instead of a handle and a transform each.
//
// The copy is taken again whenever it could be out of date: the list holds other entries, or a
// listed object's transform changed (its place, turn, scale or parent) or ended since. Each
// listed object's transform is watched for that from the first copy on. An object under a parent
// cannot be copied (its place hangs on more than its own transform); then there is no copy and
// the caller reads the objects themselves.
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

struct CrowdPlace {
    float x = 0;  // ground position
    float z = 0;
    GameObject* object = nullptr;  // none where the listed object is gone
};

class CrowdPlaces {
  public:
    // The places of list's objects in list order, current; nullptr when a listed object has a
    // parent.
    const std::vector<CrowdPlace>* Current(const std::vector<Ref<GameObject>>& list);

    // The first place from p on, before end, with an object and a ground distance from `self`
    // (glm's distance) under `limit`, its distance in d; end when there is none. `cut` is
    // SquaredDistanceCut(limit). Four places are tested at a time where the processor allows
    // it; every distance handed back is the one glm's distance gives.
    static const CrowdPlace* NextNearer(const CrowdPlace* p, const CrowdPlace* end, Vec2 self,
                                        float limit, float cut, float& d);

  private:
    void Take(const std::vector<Ref<GameObject>>& list);

    std::vector<Ref<GameObject>> list_;  // the entries the copy was taken from
    std::vector<CrowdPlace> places_;
    uint64_t changes_ = 0;  // the watched transforms' count at the copy
    bool taken_ = false;
    bool complete_ = false;  // no listed object had a parent
};

}  // namespace eng
