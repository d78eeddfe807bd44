#include "engine/core/transform.h"

#include <cstdint>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace eng {

namespace {

// Bit for bit, so that a +0 set over a -0 (which compare equal) still lands: the sign of a
// zero can reach an angle further on.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

Transform::~Transform() {
    if (watched_) ++watchedChanges_;
}

void Transform::MarkTreeDirty() {
    // A dirty transform's descendants are dirty too (a child's matrix is computed only after
    // its parent's), so the walk stops at the first one already marked.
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

// The setters below leave the world matrices alone when the value they store is the one already
// there: the enemies set their facing every frame, and a matrix composed again from the same
// values comes out the same.
void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    localEuler_ = degrees;
    const Quat q = EulerToQuat(degrees);
    if (SameBits(q, localRotation_)) return;
    localRotation_ = q;
    UpdateLinear();
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    const Quat n = glm::normalize(q);
    localEuler_ = QuatToEuler(n);
    if (SameBits(n, localRotation_)) return;
    localRotation_ = n;
    UpdateLinear();
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    UpdateLinear();
    MarkDirty();
}

void Transform::UpdateLinear() {
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    linear_ = glm::mat3(r[0] * localScale_.x, r[1] * localScale_.y, r[2] * localScale_.z);
}

// The local matrix is translate(p) * rotate(q) * scale(s); its first three columns are
// linear_, kept from the last change of rotation or scale (every product the general 4x4 route
// takes with a 0 or a 1 is exact, so the columns come out bit for bit the same).
//
// Under a parent the world matrix is parent * local for two matrices whose last row is
// (0, 0, 0, 1), as every transform's is. The terms left out are products with that row's
// zeros; the sums keep the order of the general product, so the result is the same to the bit.
const Mat4& Transform::ComputeWorld() const {
    const GameObject* parent = owner_->Parent();
    if (!parent) {
        world_ = Mat4(Vec4(linear_[0], 0), Vec4(linear_[1], 0), Vec4(linear_[2], 0),
                      Vec4(localPosition_, 1));
    } else {
        const Mat4& a = parent->GetTransform().LocalToWorld();
        for (int i = 0; i < 3; ++i)
            world_[i] = a[0] * linear_[i][0] + a[1] * linear_[i][1] + a[2] * linear_[i][2];
        world_[3] =
            a[0] * localPosition_.x + a[1] * localPosition_.y + a[2] * localPosition_.z + a[3];
    }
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

namespace {

// Float tests on the bits, without a branch per entry: this runs for every placement under a
// parent, a thousand enemies' visuals a frame.
constexpr uint32_t kMagnitude = 0x7fffffffu;
constexpr uint32_t kOne = 0x3f800000u;
constexpr uint32_t kExponent = 0x7f800000u;

uint32_t Bits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Whether m only moves and mirrors: its first three columns are the unit axes, each as it is
// or negated, with zeros of either sign elsewhere, and its last row is (0, 0, 0, 1). An
// enemy's root, whose scale is (+-1, 1, 1) and whose rotation is none, is such a matrix.
bool MovesAndMirrors(const Mat4& m) {
    uint32_t off = Bits(m[3][3]) ^ kOne;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r)
            off |= (Bits(m[c][r]) & kMagnitude) ^ (r == c ? kOne : 0);
    return off == 0;
}

// Neither infinite, NaN nor subnormal (zero is fine).
bool Plain(uint32_t bits) {
    const uint32_t e = bits & kExponent;
    return e != kExponent && (e != 0 || (bits & kMagnitude) == 0);
}

// The point in m's space for a matrix that only moves and mirrors, as the general inverse
// gives it, or false where the two could differ. For such a matrix every step of the general
// inverse multiplies by a unit, adds a zero or adds two values of which one is zero, so it is
// exact: the inverse holds the mirrored unit axes and -s t, and each coordinate of its product
// with the point comes out as fl(s p - s t) = fl(p - t) or fl(t - p), the zero terms added to
// it changing nothing. Only where p and t are both zero does the sign of the zero they leave
// depend on the zero terms; only finite values keep every zero term a zero, and subnormal ones
// are left to the general way, which a mode that flushes them would treat alike.
bool MirroredLocal(const Mat4& m, const Vec3& world, Vec3& out) {
    for (int i = 0; i < 3; ++i) {
        const float p = world[i];
        const float t = m[3][i];
        const uint32_t bp = Bits(p), bt = Bits(t);
        if (!Plain(bp) || !Plain(bt) || ((bp | bt) & kMagnitude) == 0) return false;
        out[i] = Bits(m[i][i]) == kOne ? p - t : t - p;
    }
    return true;
}

}  // namespace

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    const Mat4& m = LocalToWorld();
    Vec3 local;
    if (MovesAndMirrors(m) && MirroredLocal(m, world, local)) return local;
    return GeneralInverseTransformPoint(m, world);
}

Vec3 Transform::GeneralInverseTransformPoint(const Mat4& m, const Vec3& world) {
    return Vec3(glm::inverse(m) * Vec4(world, 1));
}

}  // namespace eng
