#pragma once
// Components: behaviour attached to a scene object. A component class declares only the steps
// it uses, by name (Awake, OnEnable, OnDisable, Start, Update, FixedUpdate, LateUpdate, OnGUI,
// OnDestroy, OnTriggerEnter/Stay/Exit, OnTriggerEnter2D); AddComponent<T> finds them at compile
// time, so the frame loop visits a component only for the steps it implements.
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/handle.h"

namespace eng {

class GameObject;
class Transform;
class Component;
class Collider;
class Collider2D;

// The steps a component type implements, as direct calls to its own methods.
struct ComponentHooks {
    const char* typeName = "";
    uint32_t typeId = 0;  // a small number per component type, from 1; 0: none
    uint32_t size = 0;    // of the whole component, so a step walk can fetch it ahead
    void (*awake)(Component*) = nullptr;
    void (*onEnable)(Component*) = nullptr;
    void (*onDisable)(Component*) = nullptr;
    void (*start)(Component*) = nullptr;
    void (*fixedUpdate)(Component*) = nullptr;
    void (*update)(Component*) = nullptr;
    void (*lateUpdate)(Component*) = nullptr;
    void (*onGUI)(Component*) = nullptr;
    void (*onDestroy)(Component*) = nullptr;
    void (*triggerEnter)(Component*, Collider&) = nullptr;
    void (*triggerStay)(Component*, Collider&) = nullptr;
    void (*triggerExit)(Component*, Collider&) = nullptr;
    void (*triggerEnter2D)(Component*, Collider2D&) = nullptr;
};

// The frame phases that keep a list of components.
enum class Step { FixedUpdate, Update, LateUpdate, OnGUI, Count };

class Component : public Object {
  public:
    ~Component() override = default;

    GameObject* GetGameObject() const { return gameObject_; }
    Transform& GetTransform() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and through its creation step.
    bool IsActiveAndEnabled() const { return live_; }
    const ComponentHooks& Hooks() const { return *hooks_; }

    template <class T>
    T* GetComponent() const;

    // Calls method on this component once the scaled clock has advanced by delay seconds.
    // Deactivation does not cancel it; destruction of the component does.
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        T* self = static_cast<T*>(this);
        ScheduleInvoke([self, method] { (self->*method)(); }, delay, MethodKey(method));
    }
    // Cancels pending delayed calls of one method, or all of them.
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        CancelInvokeKey(MethodKey(method));
    }
    void CancelInvoke() { CancelInvokeKey(0); }
    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        return IsInvokingKey(MethodKey(method));
    }

  private:
    friend class GameObject;
    friend class World;
    friend struct ReleaseComponent;

    template <class T>
    static uint64_t MethodKey(void (T::*method)()) {
        // Two pointers to the same member compare equal bytewise on every ABI we build for.
        uint64_t key = 1469598103934665603ULL;
        const auto* bytes = reinterpret_cast<const unsigned char*>(&method);
        for (size_t i = 0; i < sizeof(method); ++i)
            key = (key ^ bytes[i]) * 1099511628211ULL;
        return key | 1u;
    }
    void ScheduleInvoke(Callback<void()> call, float delay, uint64_t key);
    void CancelInvokeKey(uint64_t key);
    bool IsInvokingKey(uint64_t key) const;

    GameObject* gameObject_ = nullptr;
    const ComponentHooks* hooks_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;          // OnEnable ran and OnDisable has not
    bool pendingStart_ = false;  // queued for its first-frame step
    int stepSlot_[static_cast<int>(Step::Count)] = {-1, -1, -1, -1};
};

namespace detail {
uint32_t NextComponentTypeId();
// Per T, for each component type by its id: 0 not asked yet, 1 not a T, 2 a T.
template <class T>
std::vector<uint8_t>& IsATable() {
    static std::vector<uint8_t> table;
    return table;
}
}  // namespace detail

// The component as a T (the type itself, a base or an interface it implements), or nullptr:
// what dynamic_cast gives, but a component type's answer is asked of dynamic_cast once and
// then read from a table, since scene walks ask it thousands of times a frame.
template <class T>
T* ComponentCast(Component* c) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, Component>) {
        return c;
    } else if constexpr (!std::is_base_of_v<Component, U>) {
        return dynamic_cast<T*>(c);
    } else {
        const uint32_t id = c->Hooks().typeId;
        if (id == 0) return dynamic_cast<T*>(c);
        std::vector<uint8_t>& table = detail::IsATable<U>();
        if (id < table.size() && table[id] != 0)
            return table[id] == 2 ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        if (id >= table.size()) table.resize(id + 1, 0);
        table[id] = t ? 2 : 1;
        return t;
    }
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

template <class T>
const ComponentHooks* HooksFor() {
    static const ComponentHooks hooks = [] {
        ComponentHooks h;
        h.typeName = typeid(T).name();
        h.typeId = detail::NextComponentTypeId();
        h.size = static_cast<uint32_t>(sizeof(T));
        if constexpr (requires(T & t) { t.Awake(); })
            h.awake = [](Component* c) { static_cast<T*>(c)->T::Awake(); };
        if constexpr (requires(T & t) { t.OnEnable(); })
            h.onEnable = [](Component* c) { static_cast<T*>(c)->T::OnEnable(); };
        if constexpr (requires(T & t) { t.OnDisable(); })
            h.onDisable = [](Component* c) { static_cast<T*>(c)->T::OnDisable(); };
        if constexpr (requires(T & t) { t.Start(); })
            h.start = [](Component* c) { static_cast<T*>(c)->T::Start(); };
        if constexpr (requires(T & t) { t.FixedUpdate(); })
            h.fixedUpdate = [](Component* c) { static_cast<T*>(c)->T::FixedUpdate(); };
        if constexpr (requires(T & t) { t.Update(); })
            h.update = [](Component* c) { static_cast<T*>(c)->T::Update(); };
        if constexpr (requires(T & t) { t.LateUpdate(); })
            h.lateUpdate = [](Component* c) { static_cast<T*>(c)->T::LateUpdate(); };
        if constexpr (requires(T & t) { t.OnGUI(); })
            h.onGUI = [](Component* c) { static_cast<T*>(c)->T::OnGUI(); };
        if constexpr (requires(T & t) { t.OnDestroy(); })
            h.onDestroy = [](Component* c) { static_cast<T*>(c)->T::OnDestroy(); };
        if constexpr (requires(T & t, Collider & o) { t.OnTriggerEnter(o); })
            h.triggerEnter = [](Component* c, Collider& o) {
                static_cast<T*>(c)->T::OnTriggerEnter(o);
            };
        if constexpr (requires(T & t, Collider & o) { t.OnTriggerStay(o); })
            h.triggerStay = [](Component* c, Collider& o) {
                static_cast<T*>(c)->T::OnTriggerStay(o);
            };
        if constexpr (requires(T & t, Collider & o) { t.OnTriggerExit(o); })
            h.triggerExit = [](Component* c, Collider& o) {
                static_cast<T*>(c)->T::OnTriggerExit(o);
            };
        if constexpr (requires(T & t, Collider2D & o) { t.OnTriggerEnter2D(o); })
            h.triggerEnter2D = [](Component* c, Collider2D& o) {
                static_cast<T*>(c)->T::OnTriggerEnter2D(o);
            };
        return h;
    }();
    return &hooks;
}

}  // namespace eng
