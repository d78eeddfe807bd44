#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/holes.h"
#include "engine/log/log.h"
#include "engine/physics/rigidbody.h"

namespace eng {
namespace {

template <class C>
using TriggerHook = void (*)(Component*, C&);

}  // namespace

// The calls of trigger callbacks to the components of a collider's object.
struct TriggerDelivery {
    enum Kind : uint8_t { kEnter = 0, kStay = 1, kExit = 2 };

    static TriggerHook<Collider> ComponentHooks::*HookOf(const Collider*, Kind kind) {
        constexpr TriggerHook<Collider> ComponentHooks::*kHooks[] = {&ComponentHooks::triggerEnter,
                                                                     &ComponentHooks::triggerStay,
                                                                     &ComponentHooks::triggerExit};
        return kHooks[kind];
    }
    static TriggerHook<Collider2D> ComponentHooks::*HookOf(const Collider2D*, Kind) {
        return &ComponentHooks::triggerEnter2D;
    }
    static constexpr int KindsOf(const Collider*) { return 3; }
    static constexpr int KindsOf(const Collider2D*) { return 1; }

    template <class C>
    static void Build(const C& self, TriggerListeners& l,
                      const std::vector<ComponentPtr>& components) {
        l = TriggerListeners{};
        l.components = components.size();
        for (size_t i = 0; i < components.size(); ++i)
            for (int kind = 0; kind < KindsOf(&self); ++kind) {
                if (!(components[i]->Hooks().*HookOf(&self, static_cast<Kind>(kind)))) continue;
                if (l.count[kind] == TriggerListeners::kMax || i > UINT8_MAX) {
                    l.overflow = true;
                    return;
                }
                l.at[kind][l.count[kind]++] = static_cast<uint8_t>(i);
            }
    }

    // Calls the callback of the given kind on every live component of self's object that
    // implements it, with other, in component order; stops as soon as still() says the contact
    // has lost a side. False when it stopped early.
    template <class C, class Still>
    static bool CallAll(C& self, Kind kind, C& other, Still&& still) {
        GameObject* object = self.GetGameObject();
        const auto& components = object->Components();
        const TriggerHook<C> ComponentHooks::*hook = HookOf(&self, kind);
        TriggerListeners& l = self.listeners_;
        if (l.components != components.size()) Build(self, l, components);
        size_t from = 0;  // where the walk of every component starts
        if (!l.overflow) {
            // A copy: a callback may add components to this very object, and they come after
            // the known ones, as in a walk by index.
            const TriggerListeners known = l;
            for (int k = 0; k < known.count[kind]; ++k) {
                Component* c = components[known.at[kind][k]].get();
                if (!c->IsActiveAndEnabled()) continue;
                (c->Hooks().*hook)(c, other);
                if (!still()) return false;
            }
            from = known.components;
        }
        // By index: a callback may add components to this very object.
        for (size_t i = from; i < components.size(); ++i) {
            Component* c = components[i].get();
            const TriggerHook<C> call = c->Hooks().*hook;
            if (!call || !c->IsActiveAndEnabled()) continue;
            call(c, other);
            if (!still()) return false;
        }
        return true;
    }
};

namespace {

const GameObject* RootOf(const GameObject* o) {
    while (o->Parent())
        o = o->Parent();
    return o;
}

unsigned LayerIndex(int layer) {
    return static_cast<unsigned>(layer) & 31u;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& /*world*/) {
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), ~0u);
}

// ---- layers and queries ----------------------------------------------------------------------

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        LogError("SetLayerCollision: layers are 0..31, got " + std::to_string(a) + " and " +
                 std::to_string(b));
        return;
    }
    const uint32_t bitA = 1u << a;
    const uint32_t bitB = 1u << b;
    if (collide) {
        layerMasks_[a] |= bitB;
        layerMasks_[b] |= bitA;
    } else {
        layerMasks_[a] &= ~bitB;
        layerMasks_[b] &= ~bitA;
    }
}

bool PhysicsWorld::LayerCollides(int a, int b) const {
    return (layerMasks_[LayerIndex(a)] >> LayerIndex(b)) & 1u;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                   uint32_t layerMask) const {
    std::vector<Collider*> out;
    const Shape probe = MakeSphere(center, radius);
    const Aabb probeBounds = Bounds(probe);
    for (const auto& e : space3d_.Entries()) {
        Collider* c = e.collider;
        if (!c || !((layerMask >> LayerIndex(c->GetGameObject()->Layer())) & 1u)) continue;
        const Shape s = c->WorldShape();
        if (Overlaps(probeBounds, Bounds(s)) && Overlap(probe, s)) out.push_back(c);
    }
    return out;
}

std::vector<std::pair<Collider*, Collider*>> PhysicsWorld::Contacts() const {
    std::vector<std::pair<Collider*, Collider*>> out;
    for (const auto& k : space3d_.Contacts())
        out.emplace_back(k.a.Get(), k.b.Get());
    return out;
}

std::vector<std::pair<Collider2D*, Collider2D*>> PhysicsWorld::Contacts2D() const {
    std::vector<std::pair<Collider2D*, Collider2D*>> out;
    for (const auto& k : space2d_.Contacts())
        out.emplace_back(k.a.Get(), k.b.Get());
    return out;
}

// ---- bodies ----------------------------------------------------------------------------------

void PhysicsWorld::Register(Rigidbody* body) {
    body->world_ = this;
    body->index_ = static_cast<int32_t>(bodies_.size());
    bodies_.push_back({body, &body->GetTransform()});
}

void PhysicsWorld::Unregister(Rigidbody* body) {
    if (body->index_ < 0) return;
    const auto at = static_cast<size_t>(body->index_);
    bodies_[at].body = nullptr;
    body->index_ = -1;
    if (!bodyHoles_ || at < firstBodyHole_) firstBodyHole_ = at;
    bodyHoles_ = true;
}

void PhysicsWorld::MoveBodies(float dt) {
    if (bodyHoles_) {
        CloseHoles(
            bodies_, firstBodyHole_, [](const BodyEntry& e) { return !e.body; },
            [](BodyEntry& e, size_t at) { e.body->index_ = static_cast<int32_t>(at); });
        bodyHoles_ = false;
    }
    const size_t n = bodies_.size();
    for (size_t i = 0; i < n; ++i) {
        // The body and its transform a few places ahead, both addresses known from the array.
        if (i + 4 < n) {
            __builtin_prefetch(bodies_[i + 4].body);
            __builtin_prefetch(bodies_[i + 4].transform);
        }
        Rigidbody* b = bodies_[i].body;
        if (b->isKinematic) continue;
        Vec3 v = b->velocity;
        if (b->useGravity) v += b->gravity * dt;
        if (b->drag > 0) v *= 1.0f / (1.0f + b->drag * dt);
        b->velocity = v;
        if (v == Vec3(0)) continue;
        Transform& t = *bodies_[i].transform;
        t.SetPosition(t.Position() + v * dt);
    }
}

// ---- the step --------------------------------------------------------------------------------

bool PhysicsWorld::Keeps(const Space3D::Entry& a, const Space3D::Entry& b) const {
    const GameObject* oa = a.object;
    const GameObject* ob = b.object;
    if (oa == ob || !LayerCollides(a.layer, b.layer)) return false;
    // Colliders of one body live in one tree; only then is the (slower) body lookup needed.
    if (RootOf(oa) != RootOf(ob)) return true;
    const Rigidbody* body = a.collider->AttachedRigidbody();
    return !body || body != b.collider->AttachedRigidbody();
}

bool PhysicsWorld::Keeps(const Space2D::Entry& a, const Space2D::Entry& b) const {
    return a.object != b.object && LayerCollides(a.layer, b.layer);
}

void PhysicsWorld::FixedStep(float dt) {
    MoveBodies(dt);
    // Every pair of both worlds is found before the first callback can move anything.
    space3d_.Find(allPairs_, general_, layerMasks_,
                  [this](const Space3D::Entry& a, const Space3D::Entry& b) { return Keeps(a, b); });
    space2d_.Find(allPairs_, general_, layerMasks_,
                  [this](const Space2D::Entry& a, const Space2D::Entry& b) { return Keeps(a, b); });
    Deliver3D();
    Deliver2D();
}

namespace {

// One contact's callback: the first side's components hear it while both colliders stay, then
// the second side's while its own collider stays. So a side that switches the other off ends the
// contact for both, while a bullet that switches itself off still lets the enemy hear the hit.
// The sides come resolved with the event: nothing is freed during a step's callbacks, so only
// their serials need checking as the callbacks run.
template <class Event>
void DeliverContact(const Event& e, TriggerDelivery::Kind kind, bool toA, bool toB) {
    auto* a = e.a;
    auto* b = e.b;
    if (!a || !b) return;
    if (toA) TriggerDelivery::CallAll(*a, kind, *b, [&] { return e.HasA() && (!toB || e.HasB()); });
    if (toB && e.HasB()) TriggerDelivery::CallAll(*b, kind, *a, [&] { return e.HasB(); });
}

}  // namespace

void PhysicsWorld::Deliver3D() {
    using Change = Space3D::Change;
    for (const Space3D::Event& e : space3d_.Events()) {
        const Space3D::Contact& k = e.contact;
        const bool hasA = e.HasA();
        const bool hasB = e.HasB();
        switch (e.change) {
            case Change::Enter:
                // A contact that lost a side before its turn never began.
                if (!hasA || !hasB) break;
                space3d_.Keep(k);
                DeliverContact(e, TriggerDelivery::kEnter, true, true);
                break;
            case Change::Stay:
                // Kept even when a side has left, so the side still there hears the exit next.
                space3d_.Keep(k);
                if (hasA && hasB) DeliverContact(e, TriggerDelivery::kStay, true, true);
                break;
            case Change::Exit:
                // A side that was there when the pairs were found and has gone since was switched
                // off by an earlier callback: the exit waits for the next step.
                if ((e.hadA && !hasA) || (e.hadB && !hasB)) {
                    space3d_.Keep(k);
                    break;
                }
                DeliverContact(e, TriggerDelivery::kExit, hasA, hasB);
                break;
        }
    }
    space3d_.Commit();
}

void PhysicsWorld::Deliver2D() {
    // The game listens to 2D contacts only as they begin; the rest is bookkeeping.
    using Change = Space2D::Change;
    for (const Space2D::Event& e : space2d_.Events()) {
        const Space2D::Contact& k = e.contact;
        if (e.change == Change::Exit) continue;
        if (e.change == Change::Stay) {
            space2d_.Keep(k);
            continue;
        }
        if (!e.HasA() || !e.HasB()) continue;
        space2d_.Keep(k);
        DeliverContact(e, TriggerDelivery::kEnter, true, true);
    }
    space2d_.Commit();
}

// ---- destruction and scene loads -------------------------------------------------------------

void PhysicsWorld::Destroyed(Collider* dying) {
    // Runs inside the destruction at the end of the frame: the collider is switched off but its
    // memory is still there, so its partners can be told which collider left.
    auto& contacts = space3d_.Contacts();
    auto involves = [dying](const Space3D::Contact& k) {
        return k.a.Get() == dying || k.b.Get() == dying;
    };
    // A reload tears down thousands of colliders at once: their contacts go in one pass when the
    // old scene is gone (SceneUnloaded), not in a search of every contact per collider.
    if (silent_) {
        purgeDestroyed_ = true;
        return;
    }
    if (std::none_of(contacts.begin(), contacts.end(), involves)) return;
    std::vector<Space3D::Contact> ending;
    for (const auto& k : contacts)
        if (involves(k)) ending.push_back(k);
    contacts.erase(std::remove_if(contacts.begin(), contacts.end(), involves), contacts.end());
    for (const auto& k : ending) {
        const bool dyingIsA = k.a.Get() == dying;
        const Ref<Collider>& other = dyingIsA ? k.b : k.a;
        const uint64_t serial = dyingIsA ? k.serialB : k.serialA;
        if (!Space3D::Present(other, serial)) continue;
        TriggerDelivery::CallAll(*other.Get(), TriggerDelivery::kExit, *dying,
                                 [&] { return Space3D::Present(other, serial); });
    }
}

void PhysicsWorld::SceneUnloading() {
    silent_ = true;
}

void PhysicsWorld::SceneUnloaded() {
    if (!purgeDestroyed_) return;
    purgeDestroyed_ = false;
    // Only destroyed colliders' contacts end here; one with a side merely switched off stays,
    // so the kept side still hears its exit at the next step.
    auto& contacts = space3d_.Contacts();
    contacts.erase(
        std::remove_if(contacts.begin(), contacts.end(),
                       [](const Space3D::Contact& k) { return !k.a.Get() || !k.b.Get(); }),
        contacts.end());
}

void PhysicsWorld::AfterUpdate(float /*dt*/) {
    silent_ = false;
}

}  // namespace eng
