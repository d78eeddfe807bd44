#pragma once
// Trigger volumes. Add one to a scene object and the physics world reports its contacts to every
// component of that object that implements OnTriggerEnter / OnTriggerStay / OnTriggerExit
// (3D) or OnTriggerEnter2D (2D). All sizes are in the object's local units and follow its
// transform at every physics step. A collider takes part while it is enabled and its object is
// active; switching either off ends its contacts at the next step.
//
// The three-dimensional world and the two-dimensional one are separate: a 2D collider only ever
// touches 2D colliders. The 2D world is the ground plane: its x is world x, its y is world z.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/shapes.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;
template <class C, class ShapeT>
class TriggerSpace;

// Where a collider sits in the physics world; serial is 0 while it is not registered.
struct TriggerSlot {
    PhysicsWorld* world = nullptr;
    uint64_t serial = 0;
    int32_t index = -1;
};

// Which components of a collider's object implement each of its trigger callbacks (enter, stay,
// exit; enter alone in 2D), by index, so a delivery calls them without walking every component.
// Built on the first delivery and again whenever the object has gained components (objects never
// lose any); an object with more listeners than fit here is walked in full instead.
struct TriggerListeners {
    static constexpr int kKinds = 3;
    static constexpr int kMax = 6;
    size_t components = SIZE_MAX;  // the object's component count when built
    bool overflow = false;
    uint8_t count[kKinds] = {};
    uint8_t at[kKinds][kMax] = {};
};
struct TriggerDelivery;
class Collider;
class Collider2D;

// One registered collider in the physics world's array, which the step walks in order: the
// collider, its object (whose transform the step reads the placement from), the object's
// physics layer (taken again whenever the layer of a live object changed) and the serial the
// collider was switched on under. So the step goes to a collider only for its local shape and
// never to its object for the layer or the serial. collider is nullptr while the slot is a hole
// left by a collider switched off, closed at the next step.
template <class C>
struct ColliderEntry {
    C* collider = nullptr;
    const GameObject* object = nullptr;
    uint64_t serial = 0;
    uint8_t layer = 0;  // the object's layer, 0..31

    const Transform& GetTransform() const { return object->GetTransform(); }
    static ColliderEntry Of(C* c, uint64_t serial = 0) {
        const GameObject* o = c->GetGameObject();
        return {c, o, serial, static_cast<uint8_t>(o->Layer() & 31)};
    }
};

// For the physics step: the world shape, bounds and kept layer of every collider in entries (none
// a hole), into the arrays at the same index. The engine's own kinds are built without a virtual
// call each.
void GatherShapes(const ColliderEntry<Collider>* entries, size_t n, Shape* shapes, Aabb* bounds,
                  uint8_t* layers);
void GatherShapes(const ColliderEntry<Collider2D>* entries, size_t n, Shape2D* shapes, Aabb* bounds,
                  uint8_t* layers);

class Collider : public Component {
  public:
    // Kept for designer data; the engine treats every collider as a trigger (contacts are
    // reported, bodies are never pushed apart).
    bool isTrigger = true;

    // The nearest rigid body on this object or one of its parents, or nullptr.
    Rigidbody* AttachedRigidbody() const;
    // The volume at the object's current placement.
    virtual Shape WorldShape() const = 0;
    Aabb WorldBounds() const { return Bounds(WorldShape()); }

    // Registration with the physics world. A subclass that defines its own must call these.
    void OnEnable();
    void OnDisable();
    void OnDestroy();

  protected:
    // Which of the engine's kinds this is, so the step calls its shape directly; Other for a
    // kind of the game's own, which is asked through WorldShape.
    enum class Kind : uint8_t { Other, Sphere, Box, Capsule };
    Kind kind_ = Kind::Other;

  private:
    friend void GatherShapes(const ColliderEntry<Collider>*, size_t, Shape*, Aabb*, uint8_t*);
    friend class PhysicsWorld;
    friend struct TriggerDelivery;
    template <class, class>
    friend class TriggerSpace;
    TriggerSlot slot_;
    TriggerListeners listeners_;
};

// center and radius in local units; the radius scales by the largest axis scale.
class SphereCollider : public Collider {
  public:
    SphereCollider() { kind_ = Kind::Sphere; }
    Vec3 center{0};
    float radius = 0.5f;
    Shape WorldShape() const override;
};

// An oriented box: it turns and scales with the object.
class BoxCollider : public Collider {
  public:
    BoxCollider() { kind_ = Kind::Box; }
    Vec3 center{0};
    Vec3 size{1};
    Shape WorldShape() const override;
};

// height is the full length, caps included, along the local axis `direction` (0 x, 1 y, 2 z);
// the height scales with that axis, the radius with the larger of the other two.
class CapsuleCollider : public Collider {
  public:
    CapsuleCollider() { kind_ = Kind::Capsule; }
    Vec3 center{0};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    Shape WorldShape() const override;
};

// ---- 2D ---------------------------------------------------------------------------------------

// A 2D collider reads its object as lying flat on the ground: local x along world x, local y
// along world z, sizes scaled by the object's scale x and y, rotation ignored (2D boxes stay
// axis-aligned). offset is in local units from the object's position.
class Collider2D : public Component {
  public:
    bool isTrigger = true;
    Vec2 offset{0};

    virtual Shape2D WorldShape() const = 0;

    void OnEnable();
    void OnDisable();

  protected:
    // The offset point on the ground plane and the object's scale there.
    void Placement(Vec2& center, Vec2& scale) const;

  private:
    friend class PhysicsWorld;
    friend struct TriggerDelivery;
    template <class, class>
    friend class TriggerSpace;
    TriggerSlot slot_;
    TriggerListeners listeners_;
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;
    Shape2D WorldShape() const override;
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1};
    Shape2D WorldShape() const override;
};

}  // namespace eng
