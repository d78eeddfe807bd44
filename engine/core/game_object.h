#pragma once
// A scene object: name, tag, active flag, a place in the hierarchy, a transform and components.
// Objects are made by World::CreateObject or Instantiate and owned by the world, which keeps them
// and their components in its slabs (slab.h); destroying one takes effect at the end of the frame.
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace eng {

class World;
class GameObject;

// Gives a component's memory back to its slab in the world once the component is destroyed.
struct ReleaseComponent {
    void operator()(Component* c) const;
};
using ComponentPtr = std::unique_ptr<Component, ReleaseComponent>;

// Told when a watched object's own active flag goes off and when the object is released, with
// the tag it was watched under; the game's pool keeps its free copies this way rather than
// searching them. The calls come inside SetActive and inside the release.
class ObjectWatcher {
  public:
    virtual void SwitchedOff(uint32_t tag) = 0;
    virtual void Released(uint32_t tag) = 0;

  protected:
    ~ObjectWatcher() = default;
};

class GameObject : public Object {
  public:
    GameObject(World* world, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // The physics layer, 0..31, which the layer matrix pairs.
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer == layer_) return;
        layer_ = layer;
        if (activeInHierarchy_) ++layerChanges_;
    }
    // Goes up by one at every change of the layer of an object active in the hierarchy (a copy
    // being built is not): the physics world keeps its colliders' layers and reads them again
    // only when this has moved.
    static uint64_t LayerChanges() { return layerChanges_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Runs the activation or deactivation steps of every component that changes, inside the call.
    void SetActive(bool active);
    // One watcher per object; nullptr stops the calls.
    void SetWatcher(ObjectWatcher* watcher, uint32_t tag) {
        watcher_ = watcher;
        watchTag_ = tag;
    }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    World& GetWorld() const { return *world_; }

    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    // Moves under a new parent (or the root with nullptr). keepWorld keeps the world placement;
    // otherwise the local values stay, as for a widget moved under another keeping its layout.
    void SetParent(GameObject* parent, bool keepWorld = true);
    // Moves to the front of its parent's children, so that widgets drawn in hierarchy order
    // draw it before (under) its siblings. Nothing for a root.
    void SetAsFirstSibling();
    // A direct child by name; a path "a/b" walks down. nullptr when there is none.
    GameObject* Find(std::string_view name) const;
    // Depth-first search of every descendant by name.
    GameObject* FindDeep(std::string_view name) const;
    GameObject* CreateChild(std::string name);

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<ComponentPtr>& Components() const { return components_; }

    bool IsDestroyPending() const { return destroyPending_; }
    bool KeptAcrossLoads() const { return dontDestroyOnLoad_; }

  private:
    friend class World;
    friend class Transform;
    friend struct ReleaseComponent;

    // A slot of the world's slab for components of this type.
    void* TakeComponentMemory(const ComponentHooks* hooks, size_t size, size_t align);
    void GiveComponentMemory(const ComponentHooks* hooks, void* at);
    void Attach(Component* c, const ComponentHooks* hooks);
    // The watcher hears of the release, then the components go, first to last.
    void ReleaseParts();
    void PropagateActive(bool active);
    void RefreshActive();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool dontDestroyOnLoad_ = false;
    bool constructing_ = false;  // being built by Instantiate: no steps until it is placed
    int32_t rootSlot_ = -1;      // index in the world's root list while a root
    uint32_t watchTag_ = 0;
    ObjectWatcher* watcher_ = nullptr;
    GameObject* parent_ = nullptr;
    inline static uint64_t layerChanges_ = 0;
    std::vector<GameObject*> children_;
    std::vector<ComponentPtr> components_;
    Transform transform_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from eng::Component");
    const ComponentHooks* hooks = HooksFor<T>();
    void* at = TakeComponentMemory(hooks, sizeof(T), alignof(T));
    T* c;
    try {
        c = new (at) T(std::forward<Args>(args)...);
    } catch (...) {
        GiveComponentMemory(hooks, at);
        throw;
    }
    c->gameObject_ = this;
    c->hooks_ = hooks;
    components_.push_back(ComponentPtr(c));
    Attach(c, hooks);
    return c;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !constructing_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (!includeInactive && !o->activeInHierarchy_ && !o->constructing_) continue;
        for (const auto& c : o->components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace eng
