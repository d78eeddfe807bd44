/*
 * Computes angles, rolls, arcs and rotations from the arguments alone, keeping no state of its
 * own. The two arc builders choose a top point and hand it to GetCurve, which selects one of two
 * pieces and lets GetCurvePoint evaluate it.
 */
#include "game/core/tavrin_help.h"

#include <cmath>

namespace TavrinHelp {

float Helper::NormalizeAngle(float angle) {
    // fmod keeps the sign of its input: -450 leaves -90, which becomes 270.
    const float r = std::fmod(angle, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

bool Helper::RollRate(float rate) {
    // A rate of 50 passes on 51 of the 101 rolls, and a rate of 0 still passes on a roll of 0.
    return static_cast<float>(eng::Random::Range(0, 101)) <= rate;
}

float Helper::AngleFromToBy0D(eng::Vec2 from, eng::Vec2 to) {
    const eng::Vec2 d = to - from;
    if (d.x != 0) return std::atan2(d.y, d.x) * RAD_TO_DEG;
    if (d.y > 0) return 90;
    if (d.y < 0) return 270;
    return 0;
}

float Helper::AngleFromToBy90D(eng::Vec2 from, eng::Vec2 to) {
    return std::atan2(from.x - to.x, to.y - from.y) * RAD_TO_DEG;
}

eng::Vec3 Curve::GetCurvePoint(eng::Vec3 start, eng::Vec3 top, eng::Vec3 target, float t) {
    const float u = std::clamp(t, 0.0f, 1.0f);
    const float v = 1 - u;
    return v * v * start + 2 * u * v * top + u * u * target;
}

eng::Vec3 Curve::GetCurve(eng::Vec3 start, eng::Vec3 end, eng::Vec3 top, float t) {
    // Both control points sit at top's height, so the two pieces meet level there, without a kink.
    const eng::Vec3 c1(start.x + (top.x - start.x) * 0.5f, top.y, 0);
    const eng::Vec3 c2(top.x + (end.x - top.x) * 0.5f, top.y, 0);
    const float d1 = glm::distance(start, top);
    const float d2 = glm::distance(top, end);
    const float u = std::clamp(t, 0.0f, 1.0f);
    // With straight lengths 3 and 1, k is 0.75, so t = 0.375 lies halfway through the first piece.
    const float k = d1 / (d1 + d2);
    if (u < k) return GetCurvePoint(start, c1, top, u / k);
    return GetCurvePoint(top, c2, end, (u - k) / (1 - k));
}

eng::Vec3 Curve::GetCurveBaseStart(eng::Vec3 start, eng::Vec3 end, float height, float t,
                                   float topXRate) {
    const eng::Vec3 top(start.x + (end.x - start.x) * topXRate, start.y + height, 0);
    return GetCurve(start, end, top, t);
}

eng::Vec3 Curve::GetCurveBaseEnd(eng::Vec3 start, eng::Vec3 end, float height, float t,
                                 float topXRate) {
    const eng::Vec3 top(start.x + (end.x - start.x) * topXRate, end.y + height, 0);
    return GetCurve(start, end, top, t);
}

eng::Vec2 Extension::Rotate(eng::Vec2 v, float degrees) {
    const float a = degrees * DEG_TO_RAD;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace TavrinHelp
