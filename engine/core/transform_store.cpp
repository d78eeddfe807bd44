#include "engine/core/transform_store.h"

namespace eng {

int32_t TransformStore::Acquire() {
    int32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        if (used_ == blocks_.size() * kBlockSize) {
            blocks_.push_back(std::make_unique<Block>());
            dirtyBits_.resize(blocks_.size() * kBlockSize / 64, 0);
        }
        slot = static_cast<int32_t>(used_++);
    }
    NodeAt(slot) = Node{};
    ShapeAt(slot) = Shape{};
    SetDirtyBit(slot);
    ++live_;
    return slot;
}

void TransformStore::Release(int32_t slot) {
    Link(slot, kNone);
    // Children end before their parent; any left over become roots rather than point here.
    Node& n = NodeAt(slot);
    for (int32_t c = n.firstChild; c != kNone;) {
        Node& child = NodeAt(c);
        const int32_t next = child.nextSibling;
        child.parent = kNone;
        child.nextSibling = kNone;
        ShapeAt(c).prevSibling = kNone;
        c = next;
    }
    n.firstChild = kNone;
    ClearDirtyBit(slot);
    --live_;
    free_.push_back(slot);
}

void TransformStore::Link(int32_t slot, int32_t parent) {
    Node& n = NodeAt(slot);
    if (n.parent == parent) return;
    Shape& shape = ShapeAt(slot);
    if (n.parent != kNone) {
        if (shape.prevSibling != kNone) {
            NodeAt(shape.prevSibling).nextSibling = n.nextSibling;
        } else {
            NodeAt(n.parent).firstChild = n.nextSibling;
        }
        if (n.nextSibling != kNone) ShapeAt(n.nextSibling).prevSibling = shape.prevSibling;
    }
    n.parent = parent;
    shape.prevSibling = kNone;
    n.nextSibling = kNone;
    if (parent != kNone) {
        // In front of the parent's list: a dirty mark reaches every child whatever their order.
        Node& p = NodeAt(parent);
        n.nextSibling = p.firstChild;
        if (p.firstChild != kNone) ShapeAt(p.firstChild).prevSibling = slot;
        p.firstChild = slot;
    }
}

uint32_t TransformStore::MarkChildren(const Node& n) {
    uint32_t watched = 0;
    for (int32_t c = n.firstChild; c != kNone;) {
        Node& child = NodeAt(c);
        watched += child.watched;
        if (!child.dirty) {
            // Most children are leaves (an enemy's visual): marked here, without a call.
            if (child.firstChild == kNone) {
                child.dirty = true;
                SetDirtyBit(c);
            } else {
                watched += MarkTree(child, c);
            }
        }
        c = child.nextSibling;
    }
    return watched;
}

// The local matrix is translate(p) * rotate(q) * scale(s); its first three columns are the
// node's axes, kept from the last change of rotation or scale (every product the general 4x4
// route takes with a 0 or a 1 is exact, so the columns come out bit for bit the same).
//
// Under a parent the world matrix is parent * local for two matrices whose last row is
// (0, 0, 0, 1), as every transform's is. The terms left out are products with that row's
// zeros; the sums keep the order of the general product, so the result is the same to the bit.
const Mat4& TransformStore::Compose(Node& n, int32_t slot) {
    if (n.parent == kNone) {
        n.world = Mat4(Vec4(n.linear[0], 0), Vec4(n.linear[1], 0), Vec4(n.linear[2], 0),
                       Vec4(n.localPosition, 1));
    } else {
        const Mat4& a = World(NodeAt(n.parent), n.parent);
        for (int i = 0; i < 3; ++i)
            n.world[i] = a[0] * n.linear[i][0] + a[1] * n.linear[i][1] + a[2] * n.linear[i][2];
        n.world[3] =
            a[0] * n.localPosition.x + a[1] * n.localPosition.y + a[2] * n.localPosition.z + a[3];
    }
    n.dirty = false;
    ClearDirtyBit(slot);
    return n.world;
}

void TransformStore::ComposeAll() {
    // Composing a slot also composes its parents and clears their bits, so each word is read
    // again after every slot it hands out.
    for (size_t w = 0; w < dirtyBits_.size(); ++w) {
        while (const uint64_t bits = dirtyBits_[w]) {
            const auto slot =
                static_cast<int32_t>(w * 64 + static_cast<size_t>(__builtin_ctzll(bits)));
            Compose(NodeAt(slot), slot);
        }
    }
}

}  // namespace eng
