#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace eng {

void Transform::MarkDirty() {
    // A dirty transform's descendants are dirty too (a child's matrix is computed only after
    // its parent's), so the walk can stop at the first one already marked.
    if (dirty_) return;
    dirty_ = true;
    for (GameObject* child : owner_->Children())
        child->GetTransform().MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
    // Ground-following code sets the same place again and again; that moves nothing below.
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    localEuler_ = degrees;
    localRotation_ = EulerToQuat(degrees);
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    localEuler_ = QuatToEuler(localRotation_);
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

namespace {

// translate(p) * rotate(q) * scale(s), built directly: every product the general 4x4 route
// takes with a 0 or a 1 is exact, so the columns come out bit for bit the same.
Mat4 LocalMatrix(const Vec3& p, const Quat& q, const Vec3& s) {
    const glm::mat3 r = glm::mat3_cast(q);
    return Mat4(Vec4(r[0] * s.x, 0), Vec4(r[1] * s.y, 0), Vec4(r[2] * s.z, 0), Vec4(p, 1));
}

// parent * local for two matrices whose last row is (0, 0, 0, 1), as every transform's is. The
// terms left out are products with that row's zeros; the sums keep the order of the general
// product, so the result is the same to the bit.
Mat4 AffineProduct(const Mat4& a, const Mat4& b) {
    Mat4 m;
    for (int i = 0; i < 3; ++i)
        m[i] = a[0] * b[i][0] + a[1] * b[i][1] + a[2] * b[i][2];
    m[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
    return m;
}

}  // namespace

const Mat4& Transform::ComputeWorld() const {
    const Mat4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
    const GameObject* parent = owner_->Parent();
    world_ = parent ? AffineProduct(parent->GetTransform().LocalToWorld(), local) : local;
    dirty_ = false;
    return world_;
}

void Transform::SetPosition(const Vec3& p) {
    const GameObject* parent = owner_->Parent();
    if (!parent) {
        SetLocalPosition(p);
        return;
    }
    SetLocalPosition(parent->GetTransform().InverseTransformPoint(p));
}

Quat Transform::Rotation() const {
    Quat q = localRotation_;
    for (const GameObject* p = owner_->Parent(); p; p = p->Parent())
        q = p->GetTransform().LocalRotation() * q;
    return q;
}

void Transform::SetRotation(const Quat& q) {
    const GameObject* parent = owner_->Parent();
    SetLocalRotation(parent ? glm::inverse(parent->GetTransform().Rotation()) * q : q);
}

Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* p = owner_->Parent(); p; p = p->Parent())
        s *= p->GetTransform().LocalScale();
    return s;
}

void Transform::Translate(const Vec3& delta, bool local) {
    SetPosition(Position() + (local ? Rotation() * delta : delta));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1));
}

}  // namespace eng
