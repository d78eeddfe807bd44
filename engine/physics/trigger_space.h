#pragma once
// Inside the physics world: the registered colliders of one world (3D or 2D), their shapes at
// the current step, the contacts found and how they changed since the previous step. The physics
// world decides what to call; this keeps the bookkeeping both worlds share.
//
// Colliders are identified by their registration serial, a number handed out each time a
// collider is switched on. Colliders are kept in serial order (new ones append, leavers leave a
// hole closed at the next step), so contacts sort by serial and callbacks come in the same order
// in every run of the same seed. A collider switched off and on again gets a new serial, so its
// old contacts end and new ones begin, exactly as if it had left and come back.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/holes.h"
#include "engine/physics/broad_phase.h"
#include "engine/physics/collider.h"

namespace eng {

class PhysicsWorld;

template <class C, class ShapeT>
class TriggerSpace {
  public:
    // Two colliders that overlapped at a step; a registered before b.
    struct Contact {
        uint64_t serialA;
        uint64_t serialB;
        Ref<C> a;
        Ref<C> b;
        bool Before(const Contact& o) const {
            return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
        }
    };
    enum class Change : uint8_t { Enter, Stay, Exit };
    // a and b are the contact's colliders resolved once when the pairs were found (nullptr for
    // a side already destroyed). Nothing is freed during a step's callbacks, so a side is still
    // there exactly when its pointer is set and its serial unchanged.
    struct Event {
        Change change;
        bool hadA;  // the side was still registered when the pairs were found
        bool hadB;
        Contact contact;
        C* a;
        C* b;
        bool HasA() const { return a && a->slot_.serial == contact.serialA; }
        bool HasB() const { return b && b->slot_.serial == contact.serialB; }
    };

    using Entry = ColliderEntry<C>;

    void Add(C* c, PhysicsWorld* world) {
        c->slot_.world = world;
        c->slot_.serial = ++lastSerial_;
        c->slot_.index = static_cast<int32_t>(entries_.size());
        entries_.push_back(Entry::Of(c, c->slot_.serial));
        ++live_;
    }

    void Remove(C* c) {
        if (c->slot_.index < 0) return;
        const auto at = static_cast<size_t>(c->slot_.index);
        entries_[at].collider = nullptr;
        c->slot_.index = -1;
        c->slot_.serial = 0;
        if (!holes_ || at < firstHole_) firstHole_ = at;
        holes_ = true;
        --live_;
    }

    // The collider behind ref, still registered under the same serial.
    static bool Present(const Ref<C>& ref, uint64_t serial) {
        const C* c = ref.Get();
        return c && c->slot_.serial == serial;
    }

    // Shapes of every registered collider, the overlapping pairs that keep(a, b) accepts, and
    // the changes against the previous step's contacts, in contact order. layerMasks (32
    // entries, the layer matrix) lets the broad phase skip pairs of layers that never touch;
    // keep must still refuse them, as the all-pairs search relies on it alone.
    // keep(a, b) is given the two entries. With general set, every shape is asked of its
    // collider through WorldShape and every layer of its object: the plain path the array's
    // shortcuts are held to.
    template <class Keep>
    void Find(bool allPairs, bool general, const uint32_t* layerMasks, Keep&& keep) {
        Compact();
        const size_t n = entries_.size();
        shapes_.resize(n);
        bounds_.resize(n);
        layers_.resize(n);
        // A layer is read again from the objects only when the layer of some object active in
        // the hierarchy (the only ones with registered colliders) has changed.
        const uint64_t layerChanges = GameObject::LayerChanges();
        if (general || layerChanges != layerChanges_) {
            for (Entry& e : entries_)
                e.layer = static_cast<uint8_t>(e.object->Layer() & 31);
            layerChanges_ = layerChanges;
        }
        if (general) {
            for (size_t i = 0; i < n; ++i) {
                shapes_[i] = entries_[i].collider->WorldShape();
                bounds_[i] = Bounds(shapes_[i]);
                layers_[i] = entries_[i].layer;
            }
        } else {
            GatherShapes(entries_.data(), n, shapes_.data(), bounds_.data(), layers_.data());
        }
        candidates_.clear();
        if (allPairs) {
            BroadPhase::FindPairsBruteForce(bounds_, candidates_);
        } else {
            broad_.FindPairs(bounds_, candidates_, LayerFilter{&layers_, layerMasks});
        }
        // Colliders sit in serial order, so sorting the contacts by their two indices puts them
        // in contact order; the indices sort as one number each, the contacts are made as they are
        // compared.
        keys_.clear();
        for (const IndexPair& p : candidates_) {
            if (!keep(entries_[p.a], entries_[p.b]) || !Overlap(shapes_[p.a], shapes_[p.b]))
                continue;
            keys_.push_back(uint64_t{p.a} << 32 | p.b);
        }
        std::sort(keys_.begin(), keys_.end());
        Classify();
    }

    const std::vector<Event>& Events() const { return events_; }
    // While delivering: this contact goes on to the next step.
    void Keep(const Contact& c) { next_.push_back(c); }
    // After delivering: the kept contacts become the current ones.
    void Commit() {
        contacts_.swap(next_);
        next_.clear();
    }

    std::vector<Contact>& Contacts() { return contacts_; }
    const std::vector<Contact>& Contacts() const { return contacts_; }
    // In registration order; an entry whose collider is nullptr is a hole.
    const std::vector<Entry>& Entries() const { return entries_; }
    size_t Count() const { return live_; }

  private:
    void Compact() {
        if (!holes_) return;
        CloseHoles(
            entries_, firstHole_, [](const Entry& e) { return !e.collider; },
            [](Entry& e, size_t at) { e.collider->slot_.index = static_cast<int32_t>(at); });
        holes_ = false;
    }

    // Merges the previous contacts with the found pairs (keys_, in contact order).
    void Classify() {
        events_.clear();
        size_t i = 0;
        size_t j = 0;
        Contact next{};
        C* nextA = nullptr;
        C* nextB = nullptr;
        auto load = [&] {
            if (j == keys_.size()) return;
            const Entry& ea = entries_[keys_[j] >> 32];
            const Entry& eb = entries_[keys_[j] & 0xffffffffu];
            nextA = ea.collider;
            nextB = eb.collider;
            next = {ea.serial, eb.serial, Ref<C>(nextA), Ref<C>(nextB)};
        };
        load();
        while (i < contacts_.size() || j < keys_.size()) {
            const bool prevFirst =
                j == keys_.size() || (i < contacts_.size() && contacts_[i].Before(next));
            if (prevFirst) {
                const Contact& k = contacts_[i++];
                C* a = k.a.Get();
                C* b = k.b.Get();
                const bool hadA = a && a->slot_.serial == k.serialA;
                const bool hadB = b && b->slot_.serial == k.serialB;
                if (hadA || hadB) events_.push_back({Change::Exit, hadA, hadB, k, a, b});
            } else {
                const bool enter = i == contacts_.size() || next.Before(contacts_[i]);
                events_.push_back(
                    {enter ? Change::Enter : Change::Stay, true, true, next, nextA, nextB});
                if (!enter) ++i;
                ++j;
                load();
            }
        }
    }

    std::vector<Entry> entries_;
    size_t live_ = 0;
    uint64_t layerChanges_ = ~uint64_t{0};  // GameObject::LayerChanges() when layers were read
    bool holes_ = false;
    size_t firstHole_ = 0;  // while holes_: every entry before it is in place
    uint64_t lastSerial_ = 0;
    std::vector<ShapeT> shapes_;
    std::vector<Aabb> bounds_;
    std::vector<uint8_t> layers_;
    std::vector<IndexPair> candidates_;
    std::vector<uint64_t> keys_;  // the found pairs' indices, first << 32 | second
    std::vector<Contact> contacts_;
    std::vector<Contact> next_;
    std::vector<Event> events_;
    BroadPhase broad_;
};

}  // namespace eng
