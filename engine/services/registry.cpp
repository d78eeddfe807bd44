#include "engine/services/registry.h"

#include <algorithm>

#include "engine/statics/statics.h"

namespace eng::services {
namespace {

struct Slot {
    const void* key = nullptr;
    void* service = nullptr;
    Stepped* stepped = nullptr;
};

// In the order the services were first set; a slot set to none goes.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
}

const StaticsOwner kStatics{
    StaticWith(StaticKind::Play, "eng::services::Slots()::slots", "none",
               "the services the front end made; it sets them once, at start", ResetAll,
               [] { return Slots().empty(); }),
};

}  // namespace

void detail::Put(const void* key, void* service, Stepped* stepped) {
    std::vector<Slot>& slots = Slots();
    auto it =
        std::find_if(slots.begin(), slots.end(), [key](const Slot& s) { return s.key == key; });
    if (!service) {
        if (it != slots.end()) slots.erase(it);
        return;
    }
    if (it == slots.end())
        slots.push_back({key, service, stepped});
    else
        *it = {key, service, stepped};
}

void* detail::Find(const void* key) {
    for (const Slot& s : Slots())
        if (s.key == key) return s.service;
    return nullptr;
}

void StepAll(World& world, double now, float dt) {
    // By index: a step may set or take away a service.
    for (size_t i = 0; i < Slots().size(); ++i)
        if (Stepped* s = Slots()[i].stepped) s->Step(world, now, dt);
}

void ResetAll() {
    Slots().clear();
}

size_t Count() {
    return Slots().size();
}

}  // namespace eng::services
