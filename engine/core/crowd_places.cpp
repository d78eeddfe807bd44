#include "engine/core/crowd_places.h"

#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/transform.h"

namespace eng {

void CrowdPlaces::Take(const std::vector<Ref<GameObject>>& list) {
    list_ = list;
    places_.clear();
    complete_ = true;
    for (const Ref<GameObject>& ref : list) {
        CrowdPlace place;
        if (GameObject* object = ref.Get()) {
            if (object->Parent()) complete_ = false;
            Transform& t = object->GetTransform();
            t.Watch();
            const Vec3 p = t.Position();
            place = {p.x, p.z, object};
        }
        places_.push_back(place);
    }
    changes_ = Transform::WatchedChanges();
    taken_ = true;
}

const std::vector<CrowdPlace>* CrowdPlaces::Current(const std::vector<Ref<GameObject>>& list) {
    if (!taken_ || changes_ != Transform::WatchedChanges() || !SameRefs(list_, list)) Take(list);
    return complete_ ? &places_ : nullptr;
}

namespace {

// One place by the search's own sums: the square first, the root only below the cut.
bool Nearer(const CrowdPlace& place, Vec2 self, float limit, float cut, float& d) {
    const Vec2 v = Vec2(place.x, place.z) - self;
    const float square = glm::dot(v, v);
    if (square >= cut) return false;
    d = std::sqrt(square);
    return !(d >= limit) && place.object;
}

}  // namespace

const CrowdPlace* CrowdPlaces::NextNearer(const CrowdPlace* p, const CrowdPlace* end, Vec2 self,
                                          float limit, float cut, float& d) {
#if defined(__SSE2__)
    // Four squares by the same products and sums, lane by lane; a group none of whose squares
    // falls short of the cut (NaN does) holds no nearer place and is passed over whole.
    static_assert(sizeof(CrowdPlace) == 16 && offsetof(CrowdPlace, z) == 4);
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
        for (const CrowdPlace* q = p; q != p + 4; ++q)
            if (Nearer(*q, self, limit, cut, d)) return q;
    }
#endif
    for (; p != end; ++p)
        if (Nearer(*p, self, limit, cut, d)) return p;
    return end;
}

}  // namespace eng
