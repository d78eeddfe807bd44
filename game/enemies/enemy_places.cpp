#include "game/enemies/enemy_places.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/handle.h"
#include "engine/statics/statics.h"
#include "game/enemies/enemy_spawner.h"

namespace {

using EnemyRef = eng::Ref<eng::GameObject>;

// Engine call to come: this copy (taking it, watching every listed transform, telling by the
// watched count and the list's bytes that nothing moved) is the engine's crowd placement, an
// `eng::CrowdPlaces` that keeps the flat ground places of any list of Refs current; the game would
// only hand it SCR_EnemySpawner::Enemies. Until then the copy reaches into the transforms' change
// watch, which the engine opens for this scan alone.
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

const eng::StaticsOwner kStatics{
    eng::StaticLasting("Copy()::copy", "empty",
                       "the enemies' places as last copied; checked against the list before use"),
};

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
        !eng::SameRefs(copy.list, live))
        Take(copy, live);
    return copy.complete ? &copy.places : nullptr;
}

namespace {

// One place by the search's own sums: the square first, the root only below the cut.
bool Nearer(const EnemyPlace& place, eng::Vec2 self, float limit, float cut, float& d) {
    const eng::Vec2 v = eng::Vec2(place.x, place.z) - self;
    const float square = glm::dot(v, v);
    if (square >= cut) return false;
    d = std::sqrt(square);
    return !(d >= limit) && place.object;
}

}  // namespace

const EnemyPlace* NextNearer(const EnemyPlace* p, const EnemyPlace* end, eng::Vec2 self,
                             float limit, float cut, float& d) {
#if defined(__SSE2__)
    // Engine call to come: the crowd placement's nearest-place walk (`eng::CrowdPlaces` handing
    // the next place nearer than a limit), which would own these processor lanes and the layout
    // they load from; the game would keep only the look-up after each find.
    // Four squares by the same products and sums, lane by lane; a group none of whose squares
    // falls short of the cut (NaN does) holds no nearer place and is passed over whole.
    static_assert(sizeof(EnemyPlace) == 16 && offsetof(EnemyPlace, z) == 4);
    const __m128 sx = _mm_set1_ps(self.x), sz = _mm_set1_ps(self.y), c = _mm_set1_ps(cut);
    for (; end - p >= 4; p += 4) {
        const float* f = &p->x;
        // Each place's x and z are its first two floats: (x0 z0 x1 z1), (x2 z2 x3 z3).
        const __m128 a = _mm_castpd_ps(
            _mm_unpacklo_pd(_mm_castps_pd(_mm_loadu_ps(f)), _mm_castps_pd(_mm_loadu_ps(f + 4))));
        const __m128 b = _mm_castpd_ps(_mm_unpacklo_pd(_mm_castps_pd(_mm_loadu_ps(f + 8)),
                                                       _mm_castps_pd(_mm_loadu_ps(f + 12))));
        const __m128 x = _mm_sub_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)), sx);
        const __m128 z = _mm_sub_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)), sz);
        const __m128 square = _mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(z, z));
        if (_mm_movemask_ps(_mm_cmpnge_ps(square, c)) == 0) continue;
        for (const EnemyPlace* q = p; q != p + 4; ++q)
            if (Nearer(*q, self, limit, cut, d)) return q;
    }
#endif
    for (; p != end; ++p)
        if (Nearer(*p, self, limit, cut, d)) return p;
    return end;
}
