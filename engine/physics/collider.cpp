#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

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

Shape SphereCollider::WorldShape() const {
    const Mat4& m = GetTransform().LocalToWorld();
    return MakeSphere(Vec3(m * Vec4(center, 1)), radius * MaxOf(ScaleOf(m)));
}

Shape BoxCollider::WorldShape() const {
    const Mat4& m = GetTransform().LocalToWorld();
    // A mirrored object gives a left-handed frame, which the box tests take as well: they use
    // only absolute projections on the axes.
    const Vec3 scale = ScaleOf(m);
    const Vec3 axes[3] = {AxisOf(m, 0, scale.x), AxisOf(m, 1, scale.y), AxisOf(m, 2, scale.z)};
    return MakeBox(Vec3(m * Vec4(center, 1)), axes, size * 0.5f * scale);
}

Shape CapsuleCollider::WorldShape() const {
    const Mat4& m = GetTransform().LocalToWorld();
    const Vec3 scale = ScaleOf(m);
    const int d = std::clamp(direction, 0, 2);
    const float radiusScale = std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
    const float r = std::abs(radius) * radiusScale;
    const float halfSegment = std::max(std::abs(height) * scale[d] * 0.5f - r, 0.0f);
    const Vec3 c(m * Vec4(center, 1));
    const Vec3 axis = AxisOf(m, d, scale[d]);
    return MakeCapsule(c - axis * halfSegment, c + axis * halfSegment, r);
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
