#pragma once
// Position, rotation and scale of one scene object, local to its parent. World values are
// derived through the parents and cached until something above changes. The values, the cached
// matrix and the parent link live in the world's TransformStore; a Transform is the object's
// handle to its slot there.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/transform_store.h"

namespace eng {

class GameObject;

class Transform {
  public:
    // Takes a slot in the store of the owner's world.
    explicit Transform(GameObject* owner);
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* GetGameObject() const { return owner_; }

    const Vec3& LocalPosition() const { return node_->localPosition; }
    void SetLocalPosition(const Vec3& p);
    // Euler angles in degrees as last set (or derived from a set rotation).
    const Vec3& LocalEulerAngles() const { return shape_->localEuler; }
    void SetLocalEulerAngles(const Vec3& degrees);
    const Quat& LocalRotation() const { return shape_->localRotation; }
    void SetLocalRotation(const Quat& q);
    const Vec3& LocalScale() const { return shape_->localScale; }
    void SetLocalScale(const Vec3& s);

    Vec3 Position() const { return node_->dirty ? DirtyPosition() : Vec3(node_->world[3]); }
    // Keeps the parent: the local position is solved so the world position lands on p.
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    Vec3 LossyScale() const;

    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }

    // Moves by delta in world space, or in the object's own axes when local is true.
    void Translate(const Vec3& delta, bool local = false);

    // Inline while the cached matrix holds: the guns' scans read thousands of positions a frame.
    // The matrix stays where it is for the object's whole life.
    const Mat4& LocalToWorld() const { return node_->dirty ? ComputeWorld() : node_->world; }
    Vec3 TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1)); }
    Vec3 InverseTransformPoint(const Vec3& world) const;
    // The point in the space of matrix m through m's full inverse, whatever m is: the short
    // way InverseTransformPoint takes for a parent that only moves and mirrors is checked
    // against it.
    static Vec3 GeneralInverseTransformPoint(const Mat4& m, const Vec3& world);

    // Marks this transform and everything below it as needing a new world matrix. Every
    // change of the values or of the parent comes through here, even on a transform already
    // marked.
    void MarkDirty() {
        if (node_->watched) ++watchedChanges_;
        if (!node_->dirty) MarkTreeDirty();
    }

    // From now on, every change to this transform (its values, its parent) and its end adds
    // one to WatchedChanges. A scan that keeps copies of many parentless objects' places can
    // tell by the count staying put that none of them has moved.
    void Watch() {
        if (!node_->watched) node_->watched = true;  // a scan calls it again and again
    }
    static uint64_t WatchedChanges() { return watchedChanges_; }

    // The slot in the world's store and what the slot holds (flags, axes, links, matrix), for
    // walks that read many transforms in the store's order or fetch their state ahead.
    int32_t Slot() const { return slot_; }
    const TransformStore::Node& Hot() const { return *node_; }

  private:
    friend class GameObject;
    friend class World;

    // The store's parent link follows the object's: called wherever the object's parent is set.
    void LinkParent(const Transform* parent);
    const Mat4& ComputeWorld() const { return store_->Compose(*node_, slot_); }
    void MarkTreeDirty();
    Vec3 DirtyPosition() const;
    // The rotation's matrix with the scale applied, kept from the last change of either: most
    // world matrices are composed again only because something moved.
    void UpdateLinear();

    GameObject* owner_;
    TransformStore* store_;
    TransformStore::Node* node_;
    TransformStore::Shape* shape_;
    int32_t slot_;
    inline static uint64_t watchedChanges_ = 0;
};

}  // namespace eng
