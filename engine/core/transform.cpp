#include "engine/core/transform.h"

#include <cstdint>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/statics/statics.h"

namespace eng {

namespace {

// Bit for bit, so that a +0 set over a -0 (which compare equal) still lands: the sign of a
// zero can reach an angle further on.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

const StaticsOwner kStatics{
    StaticLasting("eng::Transform::watchedChanges_", "0",
                  "changes to watched transforms since the start; readers take differences"),
};

}  // namespace

Transform::~Transform() {
    if (watched_) ++watchedChanges_;
}

// Out of line: inlined into every setter, the walk's recursion made each of them heavy.
[[gnu::noinline]] void Transform::MarkTreeDirty() {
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

// Whether l's columns are the unit axes, each as it is or negated, with zeros of either sign
// elsewhere: it mirrors, or does nothing. An enemy's root, whose scale is (+-1, 1, 1) and
// whose rotation is none, has such a matrix.
bool MirrorsOnly(const glm::mat3& l) {
    const Vec3 unit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    uint32_t off = 0;
    for (int c = 0; c < 3; ++c) {
        const Vec3& a = l[c];
        const Vec3& u = unit[c];
        off |= ((Bits(a.x) & kMagnitude) ^ Bits(u.x)) | ((Bits(a.y) & kMagnitude) ^ Bits(u.y)) |
               ((Bits(a.z) & kMagnitude) ^ Bits(u.z));
    }
    return off == 0;
}

// Whether m only moves and mirrors: MirrorsOnly for its first three columns, and its last row
// (0, 0, 0, 1).
bool MovesAndMirrors(const Mat4& m) {
    const uint32_t w = (Bits(m[0][3]) | Bits(m[1][3]) | Bits(m[2][3])) & kMagnitude;
    return w == 0 && Bits(m[3][3]) == kOne && MirrorsOnly(glm::mat3(m));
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
// One coordinate: d is the diagonal entry (1 or -1), t the translation's.
bool MirroredCoordinate(float d, float t, float p, float& out) {
    const uint32_t bp = Bits(p), bt = Bits(t);
    if (!Plain(bp) || !Plain(bt) || ((bp | bt) & kMagnitude) == 0) return false;
    out = Bits(d) == kOne ? p - t : t - p;
    return true;
}

// The matrix is given by its diagonal (each entry 1 or -1) and its translation t.
bool MirroredLocal(const Vec3& diagonal, const Vec3& t, const Vec3& world, Vec3& out) {
    return MirroredCoordinate(diagonal.x, t.x, world.x, out.x) &&
           MirroredCoordinate(diagonal.y, t.y, world.y, out.y) &&
           MirroredCoordinate(diagonal.z, t.z, world.z, out.z);
}

}  // namespace

void Transform::UpdateLinear() {
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    linear_ = glm::mat3(r[0] * localScale_.x, r[1] * localScale_.y, r[2] * localScale_.z);
    mirrorsOnly_ = MirrorsOnly(linear_);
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

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    Vec3 local;
    if (!owner_->Parent()) {
        // A root's world matrix is its local one: linear_ beside its position.
        const Vec3 diagonal(linear_[0][0], linear_[1][1], linear_[2][2]);
        if (mirrorsOnly_ && MirroredLocal(diagonal, localPosition_, world, local)) return local;
    } else {
        const Mat4& m = LocalToWorld();
        const Vec3 diagonal(m[0][0], m[1][1], m[2][2]);
        if (MovesAndMirrors(m) && MirroredLocal(diagonal, Vec3(m[3]), world, local)) return local;
    }
    return GeneralInverseTransformPoint(LocalToWorld(), world);
}

Vec3 Transform::DirtyPosition() const {
    // The translation column ComputeWorld would make, by the same sums, without the rest of the
    // matrix: most reads of a moved object's place come just before it moves again (a root's
    // column is its local position).
    const GameObject* parent = owner_->Parent();
    if (!parent) return localPosition_;
    const Mat4& a = parent->GetTransform().LocalToWorld();
    return Vec3(a[0] * localPosition_.x + a[1] * localPosition_.y + a[2] * localPosition_.z + a[3]);
}

Vec3 Transform::GeneralInverseTransformPoint(const Mat4& m, const Vec3& world) {
    return Vec3(glm::inverse(m) * Vec4(world, 1));
}

}  // namespace eng
