#include "enemies/enemy_places.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "enemies/enemy_spawner.h"

namespace {

using EnemyRef = eng::Ref<eng::GameObject>;

// A handle is two numbers: two lists hold the same entries when their bytes agree.
static_assert(std::is_trivially_copyable_v<EnemyRef> && sizeof(EnemyRef) == 8);

struct PlaceCopy {
    std::vector<EnemyRef> list;  // the entries the copy was taken from
    std::vector<EnemyPlace> places;
    uint64_t changes = 0;  // the watched transforms' count at the copy
    bool taken = false;
    bool complete = false;  // no listed enemy had a parent
};

PlaceCopy& Copy() {
    static PlaceCopy copy;
    return copy;
}

bool SameEntries(const std::vector<EnemyRef>& a, const std::vector<EnemyRef>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(EnemyRef)) == 0);
}

void Take(PlaceCopy& copy, const std::vector<EnemyRef>& live) {
    copy.list = live;
    copy.places.clear();
    copy.complete = true;
    for (const EnemyRef& ref : live) {
        EnemyPlace place;
        if (eng::GameObject* object = ref.Get()) {
            if (object->Parent()) copy.complete = false;
            eng::Transform& t = object->GetTransform();
            t.Watch();
            const eng::Vec3 p = t.Position();
            place = {p.x, p.z, object};
        }
        copy.places.push_back(place);
    }
    copy.changes = eng::Transform::WatchedChanges();
    copy.taken = true;
}

}  // namespace

const std::vector<EnemyPlace>* CurrentEnemyPlaces() {
    PlaceCopy& copy = Copy();
    const auto& live = SCR_EnemySpawner::Enemies;
    if (!copy.taken || copy.changes != eng::Transform::WatchedChanges() ||
        !SameEntries(copy.list, live))
        Take(copy, live);
    return copy.complete ? &copy.places : nullptr;
}

float SquaredDistanceCut(float limit) {
    if (std::isnan(limit)) return limit;
    if (limit <= 0) return 0;  // every distance but NaN reaches it, and NaN squares stay NaN
    // The square of the limit is within a step or two of the least square whose root reaches
    // it: walk up to one that does (infinity does, its root being infinite), then down while
    // the next lower one does too.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float cut = limit * limit;
    while (!(std::sqrt(cut) >= limit))
        cut = std::nextafter(cut, kInf);
    for (float lower = std::nextafter(cut, 0.0f); cut > 0 && std::sqrt(lower) >= limit;
         lower = std::nextafter(cut, 0.0f))
        cut = lower;
    return cut;
}
