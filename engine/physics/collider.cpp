#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_space.h"

namespace eng {
namespace {

// The object's scale along each of its axes (the lengths of the matrix columns: the absolute
// lossy scale whenever nothing in the hierarchy shears), and its axes in world space. A collider
// takes only the axes it needs: each costs a division per coordinate.
Vec3 ScaleOf(const Mat4& m) {
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

Vec3 AxisOf(const Mat4& m, int i, float scale) {
    static const Vec3 kBasis[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    return scale > 1e-12f ? Vec3(m[i]) / scale : kBasis[i];
}

float MaxOf(const Vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

}  // namespace

Rigidbody* Collider::AttachedRigidbody() const {
    return GetGameObject()->GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    GetGameObject()->GetWorld().System<PhysicsWorld>().Register(this);
}

void Collider::OnDisable() {
    if (slot_.world) slot_.world->Unregister(this);
}

void Collider::OnDestroy() {
    if (slot_.world) slot_.world->Destroyed(this);
}

namespace {

// The shape of each kind from its object's matrix; always inlined, so the step builds each shape
// and its bounds in place.
[[gnu::always_inline]] inline Shape SphereShape(const SphereCollider& c, const Mat4& m) {
    return MakeSphere(Vec3(m * Vec4(c.center, 1)), c.radius * MaxOf(ScaleOf(m)));
}

[[gnu::always_inline]] inline Shape BoxShape(const BoxCollider& c, const Mat4& m) {
    // A mirrored object gives a left-handed frame, which the box tests take as well: they use
    // only absolute projections on the axes.
    const Vec3 scale = ScaleOf(m);
    const Vec3 axes[3] = {AxisOf(m, 0, scale.x), AxisOf(m, 1, scale.y), AxisOf(m, 2, scale.z)};
    return MakeBox(Vec3(m * Vec4(c.center, 1)), axes, c.size * 0.5f * scale);
}

[[gnu::always_inline]] inline Shape CapsuleShape(const CapsuleCollider& c, const Mat4& m) {
    const Vec3 scale = ScaleOf(m);
    const int d = std::clamp(c.direction, 0, 2);
    const float radiusScale = std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
    const float r = std::abs(c.radius) * radiusScale;
    const float halfSegment = std::max(std::abs(c.height) * scale[d] * 0.5f - r, 0.0f);
    const Vec3 p(m * Vec4(c.center, 1));
    const Vec3 axis = AxisOf(m, d, scale[d]);
    return MakeCapsule(p - axis * halfSegment, p + axis * halfSegment, r);
}

// Field by field: a whole-struct copy of a shape just built reads back the pieces as wide words
// before their narrow stores have landed, and stalls on each.
[[gnu::always_inline]] inline void Store(const Shape& s, Shape& out, Aabb& bounds) {
    bounds = Bounds(s);
    out.kind = s.kind;
    out.center = s.center;
    out.axis[0] = s.axis[0];
    out.axis[1] = s.axis[1];
    out.axis[2] = s.axis[2];
    out.half = s.half;
    out.radius = s.radius;
}

}  // namespace

Shape SphereCollider::WorldShape() const {
    return SphereShape(*this, GetTransform().LocalToWorld());
}

Shape BoxCollider::WorldShape() const {
    return BoxShape(*this, GetTransform().LocalToWorld());
}

Shape CapsuleCollider::WorldShape() const {
    return CapsuleShape(*this, GetTransform().LocalToWorld());
}

namespace {

// The entries are contiguous and a step walks them in order; what they point at is scattered on
// the heap, so the collider and the transform a few places ahead are asked for while this one
// is built. Both addresses come from the entry: neither waits for the other.
template <class C>
inline void FetchAhead(const ColliderEntry<C>* entries, size_t i, size_t n) {
    if (i + 6 < n) {
        __builtin_prefetch(entries[i + 6].collider);
        const char* t = reinterpret_cast<const char*>(&entries[i + 6].GetTransform());
        __builtin_prefetch(t);
        __builtin_prefetch(t + 64);
    }
}

}  // namespace

void GatherShapes(const ColliderEntry<Collider>* entries, size_t n, Shape* shapes, Aabb* bounds,
                  uint8_t* layers) {
    for (size_t i = 0; i < n; ++i) {
        FetchAhead(entries, i, n);
        const Collider* c = entries[i].collider;
        const Mat4& m = entries[i].GetTransform().LocalToWorld();
        // Inlined per kind, each shape's bounds come from the parts the compiler already holds.
        switch (c->kind_) {
            case Collider::Kind::Sphere: {
                Store(SphereShape(*static_cast<const SphereCollider*>(c), m), shapes[i], bounds[i]);
                break;
            }
            case Collider::Kind::Box: {
                Store(BoxShape(*static_cast<const BoxCollider*>(c), m), shapes[i], bounds[i]);
                break;
            }
            case Collider::Kind::Capsule: {
                Store(CapsuleShape(*static_cast<const CapsuleCollider*>(c), m), shapes[i],
                      bounds[i]);
                break;
            }
            case Collider::Kind::Other:
                shapes[i] = c->WorldShape();
                bounds[i] = Bounds(shapes[i]);
                break;
        }
        layers[i] = entries[i].layer;
    }
}

void GatherShapes(const ColliderEntry<Collider2D>* entries, size_t n, Shape2D* shapes, Aabb* bounds,
                  uint8_t* layers) {
    for (size_t i = 0; i < n; ++i) {
        FetchAhead(entries, i, n);
        shapes[i] = entries[i].collider->WorldShape();
        bounds[i] = Bounds(shapes[i]);
        layers[i] = entries[i].layer;
    }
}

// ---- 2D ---------------------------------------------------------------------------------------

void Collider2D::OnEnable() {
    GetGameObject()->GetWorld().System<PhysicsWorld>().Register(this);
}

void Collider2D::OnDisable() {
    if (slot_.world) slot_.world->Unregister(this);
}

void Collider2D::Placement(Vec2& center, Vec2& scale) const {
    const Transform& t = GetTransform();
    const Vec3 p = t.Position();
    const Vec3 s = t.LossyScale();
    scale = Vec2(s.x, s.y);
    center = Vec2(p.x, p.z) + offset * scale;
}

Shape2D CircleCollider2D::WorldShape() const {
    Shape2D s;
    Vec2 scale;
    Placement(s.center, scale);
    s.kind = Shape2DKind::Circle;
    s.radius = std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.y));
    return s;
}

Shape2D BoxCollider2D::WorldShape() const {
    Shape2D s;
    Vec2 scale;
    Placement(s.center, scale);
    s.kind = Shape2DKind::Box;
    s.half = glm::abs(size * scale) * 0.5f;
    return s;
}

}  // namespace eng
