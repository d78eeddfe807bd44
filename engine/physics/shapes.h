#pragma once
// Trigger shapes in world space and the exact overlap tests between them. Colliders turn their
// local description into one of these at every physics step; the broad phase works on the
// bounds, the narrow phase on the shapes. Touching counts as overlapping everywhere, so a pair
// that rests exactly on contact is one stable contact rather than a flicker.
#include <cmath>
#include <cstdint>

#include "engine/core/math.h"

namespace eng {

// An axis-aligned box in world space.
struct Aabb {
    Vec3 min{0};
    Vec3 max{0};
};

inline bool Overlaps(const Aabb& a, const Aabb& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

enum class ShapeKind : uint8_t { Sphere, Box, Capsule };

// One three-dimensional trigger volume.
//   Sphere:  center, radius.
//   Box:     center, three orthonormal axes, half extents along them (an oriented box).
//   Capsule: the segment center ± axis[0] * half.x, swept by radius.
struct Shape {
    ShapeKind kind = ShapeKind::Sphere;
    Vec3 center{0};
    Vec3 axis[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    Vec3 half{0};
    float radius = 0;
};

// These and Bounds are inline: the physics step makes every collider's shape and bounds at every
// step, and inlined they are built in place from the shape's parts.
inline Shape MakeSphere(const Vec3& center, float radius) {
    Shape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.radius = std::abs(radius);
    return s;
}

// axes must be orthonormal; half extents are taken as absolute values.
inline Shape MakeBox(const Vec3& center, const Vec3 axes[3], const Vec3& half) {
    Shape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    for (int i = 0; i < 3; ++i)
        s.axis[i] = axes[i];
    s.half = glm::abs(half);
    return s;
}

inline Shape MakeCapsule(const Vec3& p0, const Vec3& p1, float radius) {
    Shape s;
    s.kind = ShapeKind::Capsule;
    s.center = (p0 + p1) * 0.5f;
    const Vec3 d = p1 - p0;
    const float len = glm::length(d);
    s.axis[0] = len > 0 ? d / len : Vec3(0, 1, 0);
    s.half.x = len * 0.5f;
    s.radius = std::abs(radius);
    return s;
}

inline Aabb Bounds(const Shape& s) {
    Vec3 extent(0);
    switch (s.kind) {
        case ShapeKind::Sphere:
            extent = Vec3(s.radius);
            break;
        case ShapeKind::Box:
            for (int j = 0; j < 3; ++j)
                extent += glm::abs(s.axis[j]) * s.half[j];
            break;
        case ShapeKind::Capsule:
            extent = glm::abs(s.axis[0]) * s.half.x + Vec3(s.radius);
            break;
    }
    return {s.center - extent, s.center + extent};
}

// Exact for every pair of kinds, except capsule against box, which minimises the segment's
// distance to the box numerically (the distance is convex along the segment), to about 1e-7 of
// the segment's length.
bool Overlap(const Shape& a, const Shape& b);

// ---- the two-dimensional world: the ground plane, world x and world z -----------------------

enum class Shape2DKind : uint8_t { Circle, Box };

// center and half in (world x, world z); boxes are axis-aligned.
struct Shape2D {
    Shape2DKind kind = Shape2DKind::Circle;
    Vec2 center{0};
    Vec2 half{0};
    float radius = 0;
};

// Bounds on the ground plane, as a flat box at height 0 so one broad phase serves both worlds.
Aabb Bounds(const Shape2D& s);
bool Overlap(const Shape2D& a, const Shape2D& b);

}  // namespace eng
