#include "engine/core/transform.h"

#include <cstdint>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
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

Transform::Transform(GameObject* owner)
    : owner_(owner), store_(&owner->GetWorld().Transforms()), slot_(store_->Acquire()) {
    node_ = &store_->NodeAt(slot_);
    shape_ = &store_->ShapeAt(slot_);
}

Transform::~Transform() {
    if (node_->watched) ++watchedChanges_;
    store_->Release(slot_);
}

void Transform::LinkParent(const Transform* parent) {
    store_->Link(slot_, parent ? parent->slot_ : TransformStore::kNone);
}

// Out of line: inlined into every setter, the mark made each of them heavy.
[[gnu::noinline]] void Transform::MarkTreeDirty() {
    // A dirty transform's descendants are dirty too (a child's matrix is computed only after
    // its parent's), so the store's walk stops at the first one already marked.
    watchedChanges_ += store_->MarkTree(*node_, slot_);
}

void Transform::SetLocalPosition(const Vec3& p) {
    // Ground-following code sets the same place again and again; that moves nothing below.
    if (p == node_->localPosition) return;
    node_->localPosition = p;
    MarkDirty();
}

// The setters below leave the world matrices alone when the value they store is the one already
// there: the enemies set their facing every frame, and a matrix composed again from the same
// values comes out the same.
void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    shape_->localEuler = degrees;
    const Quat q = EulerToQuat(degrees);
    if (SameBits(q, shape_->localRotation)) return;
    shape_->localRotation = q;
    UpdateLinear();
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    const Quat n = glm::normalize(q);
    shape_->localEuler = QuatToEuler(n);
    if (SameBits(n, shape_->localRotation)) return;
    shape_->localRotation = n;
    UpdateLinear();
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    if (SameBits(s, shape_->localScale)) return;
    shape_->localScale = s;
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

// The point in the space of slot's world matrix: the short way for a root that only mirrors
// (its matrix is its axes beside its position) or a space that only moves and mirrors, the full
// inverse otherwise.
Vec3 InversePoint(TransformStore& store, TransformStore::Node& n, int32_t slot, const Vec3& world) {
    Vec3 local;
    if (n.parent == TransformStore::kNone) {
        const Vec3 diagonal(n.linear[0][0], n.linear[1][1], n.linear[2][2]);
        if (n.mirrorsOnly && MirroredLocal(diagonal, n.localPosition, world, local)) return local;
    } else {
        const Mat4& m = store.World(n, slot);
        const Vec3 diagonal(m[0][0], m[1][1], m[2][2]);
        if (MovesAndMirrors(m) && MirroredLocal(diagonal, Vec3(m[3]), world, local)) return local;
    }
    return Transform::GeneralInverseTransformPoint(store.World(n, slot), world);
}

}  // namespace

void Transform::UpdateLinear() {
    const glm::mat3 r = glm::mat3_cast(shape_->localRotation);
    const Vec3& s = shape_->localScale;
    node_->linear = glm::mat3(r[0] * s.x, r[1] * s.y, r[2] * s.z);
    node_->mirrorsOnly = MirrorsOnly(node_->linear);
}

void Transform::SetPosition(const Vec3& p) {
    const int32_t parent = node_->parent;
    if (parent == TransformStore::kNone) {
        SetLocalPosition(p);
        return;
    }
    SetLocalPosition(InversePoint(*store_, store_->NodeAt(parent), parent, p));
}

Quat Transform::Rotation() const {
    Quat q = shape_->localRotation;
    for (int32_t p = node_->parent; p != TransformStore::kNone; p = store_->NodeAt(p).parent)
        q = store_->ShapeAt(p).localRotation * q;
    return q;
}

void Transform::SetRotation(const Quat& q) {
    const int32_t parent = node_->parent;
    if (parent == TransformStore::kNone) {
        SetLocalRotation(q);
        return;
    }
    // The parent's world rotation, by the same products Rotation takes.
    Quat above = store_->ShapeAt(parent).localRotation;
    for (int32_t p = store_->NodeAt(parent).parent; p != TransformStore::kNone;
         p = store_->NodeAt(p).parent)
        above = store_->ShapeAt(p).localRotation * above;
    SetLocalRotation(glm::inverse(above) * q);
}

Vec3 Transform::LossyScale() const {
    Vec3 s = shape_->localScale;
    for (int32_t p = node_->parent; p != TransformStore::kNone; p = store_->NodeAt(p).parent)
        s *= store_->ShapeAt(p).localScale;
    return s;
}

void Transform::Translate(const Vec3& delta, bool local) {
    SetPosition(Position() + (local ? Rotation() * delta : delta));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return InversePoint(*store_, *node_, slot_, world);
}

Vec3 Transform::DirtyPosition() const {
    // The translation column the store's composing would make, by the same sums, without the
    // rest of the matrix: most reads of a moved object's place come just before it moves again
    // (a root's column is its local position).
    const TransformStore::Node& n = *node_;
    if (n.parent == TransformStore::kNone) return n.localPosition;
    const Mat4& a = store_->World(store_->NodeAt(n.parent), n.parent);
    const Vec3& l = n.localPosition;
    return Vec3(a[0] * l.x + a[1] * l.y + a[2] * l.z + a[3]);
}

Vec3 Transform::GeneralInverseTransformPoint(const Mat4& m, const Vec3& world) {
    return Vec3(glm::inverse(m) * Vec4(world, 1));
}

}  // namespace eng
