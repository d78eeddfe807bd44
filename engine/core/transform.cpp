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

const Mat4& Transform::LocalToWorld() const {
    if (!dirty_) return world_;
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_);
    local = glm::scale(local, localScale_);
    const GameObject* parent = owner_->Parent();
    world_ = parent ? parent->GetTransform().LocalToWorld() * local : local;
    dirty_ = false;
    return world_;
}

Vec3 Transform::Position() const {
    return Vec3(LocalToWorld()[3]);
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
