#pragma once
// The physics world: rigid-body motion and trigger contacts, one per World, made on first use by
// world.System<PhysicsWorld>() (the first collider or body switched on makes it).
//
// At every fixed step, right after the components' FixedUpdate:
//   1. every enabled, non-kinematic rigid body of an active object moves by its velocity;
//   2. every enabled collider of an active object takes its world shape;
//   3. the broad phase finds the pairs whose bounds overlap, the layer matrix and the
//      same-object and same-body rules drop some, the exact shape test keeps the real contacts;
//      the 2D world does the same with its own colliders;
//   4. only then the changes since the previous step are delivered, contact by contact in
//      registration order: OnTriggerEnter for a new contact, OnTriggerStay for one that still
//      overlaps (from the step after its enter), OnTriggerExit for one that ended, to every live
//      component of the two objects, first side first; then the 2D world's OnTriggerEnter2D.
//
// Callbacks may change the world. A contact is delivered only if both colliders are still there
// when its turn comes: one whose side was switched off (collider disabled or object deactivated)
// by an earlier callback of the step gets no callback in that step. Within one contact the first
// side's components hear it while both colliders stay, then the second side's while its own stays:
// switching the other side off ends the contact for both, but a bullet that switches itself off
// still lets the enemy it hit hear the hit. A collider switched on during callbacks joins at the
// next step. When a side has gone, only the side still there hears the exit: a disabled or
// deactivated collider gets nothing itself, and its partner gets OnTriggerExit with it at the next
// step; a destroyed collider's partners get OnTriggerExit with it during its destruction at the
// end of the frame. A scene reload (or the world's end) ends contacts without any callback.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/trigger_space.h"

namespace eng {

class Rigidbody;

class PhysicsWorld : public WorldSystem {
  public:
    explicit PhysicsWorld(World& world);

    void FixedStep(float dt) override;
    void AfterUpdate(float dt) override;
    void SceneUnloading() override;
    void SceneUnloaded() override;

    // The layer matrix, over the physics layers 0..31 of GameObject::Layer(): which layers can
    // touch. Symmetric; every pair of layers touches until told otherwise.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayerCollides(int a, int b) const;

    // The enabled 3D colliders of active objects on a layer of layerMask whose volume, at its
    // current placement, overlaps the sphere; in registration order. A linear scan: for the
    // occasional query, not for every object every frame.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                         uint32_t layerMask = ~0u) const;

    // For tests, tools and benchmarks.
    // Test every pair of colliders instead of using the broad phase: the reference it must match.
    void SetAllPairsSearch(bool on) { allPairs_ = on; }
    // Ask every collider for its shape through WorldShape and every object for its layer at each
    // step, instead of the kept array's shortcuts: the plain path they must match.
    void SetGeneralGather(bool on) { general_ = on; }
    // The contacts as of the last step, in delivery order.
    std::vector<std::pair<Collider*, Collider*>> Contacts() const;
    std::vector<std::pair<Collider2D*, Collider2D*>> Contacts2D() const;
    size_t ColliderCount() const { return space3d_.Count(); }
    size_t Collider2DCount() const { return space2d_.Count(); }

  private:
    friend class Collider;
    friend class Collider2D;
    friend class Rigidbody;
    using Space3D = TriggerSpace<Collider, Shape>;
    using Space2D = TriggerSpace<Collider2D, Shape2D>;

    void Register(Collider* c) { space3d_.Add(c, this); }
    void Unregister(Collider* c) { space3d_.Remove(c); }
    void Destroyed(Collider* c);
    void Register(Collider2D* c) { space2d_.Add(c, this); }
    void Unregister(Collider2D* c) { space2d_.Remove(c); }
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);

    void MoveBodies(float dt);
    bool Keeps(const Space3D::Entry& a, const Space3D::Entry& b) const;
    bool Keeps(const Space2D::Entry& a, const Space2D::Entry& b) const;
    void Deliver3D();
    void Deliver2D();

    // The enabled bodies of active objects, in the order they were switched on, with where each
    // one's placement is written; a nullptr body is a hole, closed at the next step.
    struct BodyEntry {
        Rigidbody* body;
        Transform* transform;
    };
    std::vector<BodyEntry> bodies_;
    bool bodyHoles_ = false;
    size_t firstBodyHole_ = 0;  // while bodyHoles_: every body before it is in place
    Space3D space3d_;
    Space2D space2d_;
    uint32_t layerMasks_[32];
    bool allPairs_ = false;
    bool general_ = false;
    bool silent_ = false;          // the scene is being torn down: contacts end without callbacks
    bool purgeDestroyed_ = false;  // colliders were destroyed silently; drop their contacts
};

}  // namespace eng
