#pragma once
// Where the transforms of one world keep their state: slots in blocks that never move, so a
// transform's slot stays put for its object's whole life, and a walk over the slots reads
// consecutive memory. A slot holds what composing a world matrix and marking a tree read (the
// axes, the local position, the links to the parent, the first child and the next sibling, the
// flags) in one cache line, the world matrix in the next, and the values as set (rotation,
// Euler angles, scale) beside them. Slots of ended transforms are handed out again, the latest
// first, so a copy made after one is destroyed lands where the old one was and a settled frame
// allocates nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class TransformStore {
  public:
    static constexpr int32_t kNone = -1;
    static constexpr uint32_t kBlockBits = 9;
    static constexpr uint32_t kBlockSize = 1u << kBlockBits;  // slots a block

    struct alignas(128) Node {
        // Line one: what placing under a parent and marking a tree touch.
        glm::mat3 linear{1};  // the rotation's matrix times the scale
        Vec3 localPosition{0};
        int32_t parent = kNone;
        int32_t firstChild = kNone;
        int32_t nextSibling = kNone;
        bool dirty = true;        // world is out of date
        bool watched = false;     // changes count in Transform::WatchedChanges
        bool mirrorsOnly = true;  // linear is the unit axes, some of them negated
        // Line two: the cached world matrix.
        Mat4 world{1};
    };
    // Two cache lines on one 128-byte boundary: processors that fetch lines in aligned pairs
    // bring a reader's matrix and its dirty flag in together.
    static_assert(sizeof(Node) == 128, "a node is two cache lines");

    // The values as they were set: read by the setters and the walks up the parents.
    struct Shape {
        Quat localRotation{1, 0, 0, 0};
        Vec3 localEuler{0};
        Vec3 localScale{1};
        int32_t prevSibling = kNone;
    };

    TransformStore() = default;
    TransformStore(const TransformStore&) = delete;
    TransformStore& operator=(const TransformStore&) = delete;

    // A fresh slot: a root at the origin, unrotated, unit scale, its matrix out of date.
    int32_t Acquire();
    void Release(int32_t slot);

    Node& NodeAt(int32_t slot) { return blocks_[BlockOf(slot)]->nodes[IndexOf(slot)]; }
    const Node& NodeAt(int32_t slot) const { return blocks_[BlockOf(slot)]->nodes[IndexOf(slot)]; }
    Shape& ShapeAt(int32_t slot) { return blocks_[BlockOf(slot)]->shapes[IndexOf(slot)]; }

    // Puts slot under parent (kNone: at the root), out of its old parent's children.
    void Link(int32_t slot, int32_t parent);

    // Marks slot out of date, and every descendant not yet marked; gives how many watched
    // descendants it met on the way down (slot's own change is counted by its caller).
    uint32_t MarkTree(Node& n, int32_t slot) {
        n.dirty = true;
        SetDirtyBit(slot);
        return n.firstChild == kNone ? 0 : MarkChildren(n);
    }
    // The world matrix of slot (whose node is n), composed (and its parents') if out of date.
    const Mat4& World(Node& n, int32_t slot) { return n.dirty ? Compose(n, slot) : n.world; }
    const Mat4& World(int32_t slot) { return World(NodeAt(slot), slot); }
    // Composes n's matrix from its values and its parent's matrix (composed first if needed).
    const Mat4& Compose(Node& n, int32_t slot);
    // Composes every world matrix that is out of date, in slot order: the draw then reads
    // matrices that are all current, and the composing walks the store front to back.
    void ComposeAll();

    // Slots handed out and not released; slots the blocks hold.
    size_t Live() const { return live_; }
    size_t Capacity() const { return blocks_.size() * kBlockSize; }

  private:
    uint32_t MarkChildren(const Node& n);
    struct Block {
        Node nodes[kBlockSize];
        Shape shapes[kBlockSize];
    };
    static uint32_t BlockOf(int32_t slot) { return static_cast<uint32_t>(slot) >> kBlockBits; }
    static uint32_t IndexOf(int32_t slot) { return static_cast<uint32_t>(slot) & (kBlockSize - 1); }

    void SetDirtyBit(int32_t slot) {
        const auto s = static_cast<uint32_t>(slot);
        dirtyBits_[s >> 6] |= uint64_t{1} << (s & 63);
    }
    void ClearDirtyBit(int32_t slot) {
        const auto s = static_cast<uint32_t>(slot);
        dirtyBits_[s >> 6] &= ~(uint64_t{1} << (s & 63));
    }

    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<int32_t> free_;        // released slots, the latest last
    std::vector<uint64_t> dirtyBits_;  // one bit a slot: its node is marked dirty
    uint32_t used_ = 0;                // slots ever handed out: the next new one
    size_t live_ = 0;
};

}  // namespace eng
