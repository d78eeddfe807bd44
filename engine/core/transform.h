#pragma once
// Position, rotation and scale of one scene object, local to its parent. World values are
// derived through the parents and cached until something above changes.
#include <cstdint>

#include "engine/core/math.h"

namespace eng {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* GetGameObject() const { return owner_; }

    const Vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p);
    // Euler angles in degrees as last set (or derived from a set rotation).
    const Vec3& LocalEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(const Vec3& degrees);
    const Quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q);
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s);

    Vec3 Position() const { return dirty_ ? DirtyPosition() : Vec3(world_[3]); }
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
    const Mat4& LocalToWorld() const { return dirty_ ? ComputeWorld() : world_; }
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
        if (watched_) ++watchedChanges_;
        if (!dirty_) MarkTreeDirty();
    }

    // From now on, every change to this transform (its values, its parent) and its end adds
    // one to WatchedChanges. A scan that keeps copies of many parentless objects' places can
    // tell by the count staying put that none of them has moved.
    void Watch() {
        if (!watched_) watched_ = true;  // a scan calls it again and again: no store then
    }
    static uint64_t WatchedChanges() { return watchedChanges_; }

  private:
    const Mat4& ComputeWorld() const;
    void MarkTreeDirty();
    Vec3 DirtyPosition() const;
    // The rotation's matrix with the scale applied, kept from the last change of either: most
    // world matrices are composed again only because something moved.
    void UpdateLinear();

    // What a placement under a parent and a read of a moved object's place touch comes first,
    // in as few cache lines as it fits: the owner, the local position, the flags, the axes.
    GameObject* owner_;
    Vec3 localPosition_{0};
    mutable bool dirty_ = true;
    bool watched_ = false;
    bool mirrorsOnly_ = true;  // linear_ is the unit axes, some of them negated
    glm::mat3 linear_{1};      // what the identity rotation and unit scale give
    mutable Mat4 world_{1};
    Vec3 localEuler_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    inline static uint64_t watchedChanges_ = 0;
};

}  // namespace eng
