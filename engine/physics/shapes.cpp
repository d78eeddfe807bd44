/*
 * Decides whether two trigger shapes touch, by comparing squared distances with squared radii, or
 * by looking for a separating axis between boxes. The 3D Overlap puts the pair in order of kind
 * and hands it to one pair test; a capsule is handled as its core segment, with the radius added
 * afterwards. The 2D half works on world x and z with its own Overlap, and its Bounds gives flat
 * boxes. The functions keep no state between calls.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {
namespace {

// Compared with squared lengths, this means 1e-6 units: segments no longer than that are treated
// as points before anything is divided by their length.
constexpr float kTiny = 1e-12f;

float SqDistPointSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // t is where p projects onto the segment, held to its ends. With a = (0,0,0), b = (4,0,0) and
    // p = (6,3,0), t = 24 / 16 = 1.5 becomes 1, d is (2,3,0) and the result 13.
    const float t = len2 > kTiny ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

// Closest points of two segments p1q1 and p2q2; the classic clamped solution of the 2x2 system.
float SqDistSegmentSegment(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    const Vec3 d1 = q1 - p1;
    const Vec3 d2 = q2 - p2;
    const Vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0;
    float t = 0;
    if (a <= kTiny && e <= kTiny) return glm::dot(r, r);
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // denom nears zero when the segments are parallel. Then no single s is best, so the
            // search starts from s = 0 and t follows from it.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // s was the best match for the unclamped t. Once t is pinned to an end of the second
            // segment, s must be solved again for that end point.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vec3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(d, d);
}

float SqDistPointBox(const Vec3& p, const Shape& box) {
    const Vec3 d = p - box.center;
    float sq = 0;
    for (int i = 0; i < 3; ++i) {
        const float along = glm::dot(d, box.axis[i]);
        // Measures d along the box's own axis; only the part beyond the half extent counts, so a
        // point inside gives 0. With half extents of 1 and local offsets (3, 0, -2), the excesses
        // 2 and 1 give 5.
        const float excess = std::abs(along) - box.half[i];
        if (excess > 0) sq += excess * excess;
    }
    return sq;
}

Vec3 SegmentStart(const Shape& c) {
    return c.center - c.axis[0] * c.half.x;
}
Vec3 SegmentEnd(const Shape& c) {
    return c.center + c.axis[0] * c.half.x;
}

// The squared distance from a point on the segment to the box is convex along the segment, so a
// ternary search finds its minimum; 40 rounds narrow the segment to (2/3)^40, about 1e-7.
bool CapsuleBox(const Shape& capsule, const Shape& box) {
    const Vec3 p0 = SegmentStart(capsule);
    const Vec3 p1 = SegmentEnd(capsule);
    const float r2 = capsule.radius * capsule.radius;
    auto at = [&](float t) { return SqDistPointBox(p0 + (p1 - p0) * t, box); };
    float lo = 0;
    float hi = 1;
    for (int i = 0; i < 40; ++i) {
        const float m1 = lo + (hi - lo) / 3;
        const float m2 = hi - (hi - lo) / 3;
        const float f1 = at(m1);
        const float f2 = at(m2);
        if (f1 <= r2 || f2 <= r2) return true;
        // By convexity the minimum cannot lie beyond m2 when f1 is smaller, nor before m1
        // otherwise, so that third can be dropped.
        if (f1 < f2) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    // The rounds sample only interior points, so the two ends are tested by themselves.
    return at(0) <= r2 || at(1) <= r2 || at((lo + hi) / 2) <= r2;
}

// Separating axis test of two oriented boxes: the 3 + 3 face normals and the 9 edge cross
// products. The small bias on |R| keeps near-parallel edges from producing a zero axis that
// would wrongly separate.
bool BoxBox(const Shape& a, const Shape& b) {
    constexpr float kBias = 1e-6f;
    float R[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(a.axis[i], b.axis[j]);
            absR[i][j] = std::abs(R[i][j]) + kBias;
        }
    const Vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    const Vec3& ea = a.half;
    const Vec3& eb = b.half;

    for (int i = 0; i < 3; ++i) {
        // rb is b's reach along a's axis i. For boxes of half extent 1 with b turned 45 degrees
        // about z, rb on x is about 1.414, so centres more than about 2.414 apart on x are
        // separated.
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float proj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::abs(proj) > ra + eb[j]) return false;
    }
    // Axis a_i x b_j, with (i1, i2) and (j1, j2) the other two indices of each box.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // Both reaches and the projection come from entries of R, without building the cross
            // product. The axis is not unit length, but both sides of the comparison scale alike.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float proj = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::abs(proj) > ra + rb) return false;
        }
    }
    return true;
}

bool SphereSphere(const Shape& a, const Shape& b) {
    const Vec3 d = a.center - b.center;
    const float r = a.radius + b.radius;
    return glm::dot(d, d) <= r * r;
}

bool SphereBox(const Shape& sphere, const Shape& box) {
    return SqDistPointBox(sphere.center, box) <= sphere.radius * sphere.radius;
}

bool CapsuleSphere(const Shape& capsule, const Shape& sphere) {
    const float r = capsule.radius + sphere.radius;
    return SqDistPointSegment(sphere.center, SegmentStart(capsule), SegmentEnd(capsule)) <= r * r;
}

bool CapsuleCapsule(const Shape& a, const Shape& b) {
    const float r = a.radius + b.radius;
    return SqDistSegmentSegment(SegmentStart(a), SegmentEnd(a), SegmentStart(b), SegmentEnd(b)) <=
           r * r;
}

}  // namespace

bool Overlap(const Shape& a, const Shape& b) {
    // Order the pair so each test is written once, with the lower kind first.
    if (static_cast<int>(a.kind) > static_cast<int>(b.kind)) return Overlap(b, a);
    // After the swap b's kind is never below a's, so each case tests only the kinds that remain.
    // This relies on ShapeKind's declared order: Sphere, Box, Capsule.
    switch (a.kind) {
        case ShapeKind::Sphere:
            if (b.kind == ShapeKind::Sphere) return SphereSphere(a, b);
            if (b.kind == ShapeKind::Box) return SphereBox(a, b);
            return CapsuleSphere(b, a);
        case ShapeKind::Box:
            if (b.kind == ShapeKind::Box) return BoxBox(a, b);
            return CapsuleBox(b, a);
        case ShapeKind::Capsule:
            return CapsuleCapsule(a, b);
    }
    return false;
}

// ---- 2D ---------------------------------------------------------------------------------------

Aabb Bounds(const Shape2D& s) {
    const Vec2 e = s.kind == Shape2DKind::Circle ? Vec2(s.radius) : s.half;
    // The second 2D coordinate becomes world z. A circle at (3, 5) of radius 2 gives (1, 0, 3) to
    // (5, 0, 7).
    return {Vec3(s.center.x - e.x, 0, s.center.y - e.y),
            Vec3(s.center.x + e.x, 0, s.center.y + e.y)};
}

bool Overlap(const Shape2D& a, const Shape2D& b) {
    if (a.kind == Shape2DKind::Circle && b.kind == Shape2DKind::Circle) {
        const Vec2 d = a.center - b.center;
        const float r = a.radius + b.radius;
        return glm::dot(d, d) <= r * r;
    }
    if (a.kind == Shape2DKind::Box && b.kind == Shape2DKind::Box) {
        const Vec2 d = glm::abs(a.center - b.center);
        return d.x <= a.half.x + b.half.x && d.y <= a.half.y + b.half.y;
    }
    const Shape2D& circle = a.kind == Shape2DKind::Circle ? a : b;
    const Shape2D& box = a.kind == Shape2DKind::Circle ? b : a;
    // Clamping the centre into the box gives the box's nearest point, or the centre itself when
    // inside. For half extents (2, 1) around the origin and a circle at (5, 5), d is (3, 4), so
    // radius 5 just touches.
    const Vec2 closest = glm::clamp(circle.center, box.center - box.half, box.center + box.half);
    const Vec2 d = circle.center - closest;
    return glm::dot(d, d) <= circle.radius * circle.radius;
}

}  // namespace eng
