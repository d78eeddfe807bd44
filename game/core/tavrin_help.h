#pragma once
// Maths shared by the game: ground angles, percentage rolls, random picks, arcs and rotation.
//
// Ground angles are degrees on the x/z plane: 0 along +x (screen right), 90 along +z (screen
// up), counter-clockwise seen from above. Two-component vectors are ground vectors (x, z) as
// ToXZ makes them. Every draw comes from the game's one random source.
#include <algorithm>
#include <vector>

#include "engine/core/math.h"
#include "engine/random/random.h"

namespace TavrinHelp {

// pi / 180 and 180 / pi as single-precision values.
inline constexpr float DEG_TO_RAD = 0.017453292f;
inline constexpr float RAD_TO_DEG = 57.29578f;

struct Helper {
    // The angle brought into [0, 360); -360 gives a negative zero, and a tiny negative angle
    // can round up to 360.
    static float NormalizeAngle(float angle);
    // True with a chance of `rate` in 101: an integer roll 0..100 passes when roll <= rate.
    static bool RollRate(float rate);
    // The ground angle from `from` to `to`, in (-180, 180]; straight down gives 270 and the
    // zero vector 0.
    static float AngleFromToBy0D(eng::Vec2 from, eng::Vec2 to);
    // The angle of `to` - `from` measured from +y (screen up), counter-clockwise: up 0, left 90,
    // right -90, down 180.
    static float AngleFromToBy90D(eng::Vec2 from, eng::Vec2 to);
    static eng::Vec2 ToXZ(eng::Vec3 postion) { return {postion.x, postion.z}; }

    // `number` entries picked at random from `list` without repeats (a shuffled copy cut to
    // length); when `number` exceeds the list, the remaining entries are empty (T{}). A negative
    // `number` gives an empty result. `list` is not changed.
    template <class T>
    static std::vector<T> GetRandomInList(const std::vector<T>& list, int number);
};

struct Curve {
    // The quadratic Bezier point at t (clamped to [0, 1]) with control point `top`.
    static eng::Vec3 GetCurvePoint(eng::Vec3 start, eng::Vec3 top, eng::Vec3 target, float t);
    // A curve from `start` to `end` through `top`, in two quadratic pieces that share t by
    // their straight lengths. The points must not all coincide.
    static eng::Vec3 GetCurve(eng::Vec3 start, eng::Vec3 end, eng::Vec3 top, float t);
    // An arc whose top lies `height` above the start (or the end), `topXRate` of the way along x.
    static eng::Vec3 GetCurveBaseStart(eng::Vec3 start, eng::Vec3 end, float height, float t,
                                       float topXRate);
    static eng::Vec3 GetCurveBaseEnd(eng::Vec3 start, eng::Vec3 end, float height, float t,
                                     float topXRate);
};

struct Extension {
    // Counter-clockwise rotation of `v` by `degrees`.
    static eng::Vec2 Rotate(eng::Vec2 v, float degrees);
};

template <class T>
std::vector<T> Helper::GetRandomInList(const std::vector<T>& list, int number) {
    std::vector<T> shuffled = list;
    const int n = static_cast<int>(shuffled.size());
    for (int i = 0; i < n; ++i)
        std::swap(shuffled[static_cast<size_t>(i)],
                  shuffled[static_cast<size_t>(eng::Random::Range(i, n))]);
    std::vector<T> result(static_cast<size_t>(std::max(number, 0)));
    std::copy_n(shuffled.begin(), std::min(result.size(), shuffled.size()), result.begin());
    return result;
}

}  // namespace TavrinHelp
