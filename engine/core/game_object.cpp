/*
 * Keeps a scene object's active state, its place in the hierarchy and its components' lives in
 * step. Each object has its own switch, activeSelf_, and a derived state, activeInHierarchy_,
 * which also needs the parent to be active. SetActive and SetParent change the inputs,
 * RefreshActive compares the result with the stored state, and PropagateActive carries a
 * difference through components and children, with the World enabling and disabling components.
 * Those steps can run game code that changes the same object, so state is written before callbacks
 * and checked again after them.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/statics/statics.h"

namespace eng {

GameObject::GameObject(World* world, std::string name)
    : world_(world), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
    ReleaseParts();
}

void GameObject::ReleaseParts() {
    if (ObjectWatcher* watcher = watcher_) {
        // Cleared before the call, so the watcher is told once even if ReleaseParts runs again, as
        // it does from the destructor.
        watcher_ = nullptr;
        watcher->Released(watchTag_);
    }
    components_.clear();
}

void* GameObject::TakeComponentMemory(const ComponentHooks* hooks, size_t size, size_t align) {
    return world_->memory_.Components(hooks->typeId, size, align).Take();
}

void GameObject::GiveComponentMemory(const ComponentHooks* hooks, void* at) {
    world_->memory_.ComponentsOf(hooks->typeId)->Give(at);
}

void ReleaseComponent::operator()(Component* c) const {
    // The slot starts where the whole component does, which for a type with more than one base
    // need not be where its Component part is.
    void* at = dynamic_cast<void*>(c);
    // Owner and hooks are read while the component still exists; after the destructor its fields
    // are gone, yet both are needed to return the memory to the store of its type.
    GameObject* owner = c->gameObject_;
    const ComponentHooks* hooks = c->hooks_;
    c->~Component();
    owner->GiveComponentMemory(hooks, at);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Before the deactivation steps: from now on the object counts as off, even to them.
    if (!active && watcher_) watcher_->SwitchedOff(watchTag_);
    RefreshActive();
}

void GameObject::RefreshActive() {
    // During construction the stored state is left alone, so a refresh is needed once the flag is
    // cleared.
    if (constructing_) return;
    const bool should = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (should != activeInHierarchy_) PropagateActive(should);
}

void GameObject::PropagateActive(bool active) {
    activeInHierarchy_ = active;
    // Callbacks may add components or children, or switch this object again; indices and the
    // re-check after every callback keep the walk valid.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (active) {
            if (!c->awoken_) {
                // Set before the call, so a nested walk started from Awake does not run Awake a
                // second time.
                c->awoken_ = true;
                if (c->hooks_->awake) c->hooks_->awake(c);
                // If Awake switches the object off, the nested call has already done the whole
                // deactivation walk; carrying on would enable components of an inactive object.
                if (!activeInHierarchy_) return;
            }
            // A component added by a callback was already woken and enabled in Attach; the live_
            // check stops it being enabled twice when the loop reaches it.
            if (c->enabled_ && !c->live_) world_->EnableComponent(c);
        } else if (c->live_) {
            world_->DisableComponent(c);
        }
        if (activeInHierarchy_ != active) return;
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject* child = children_[i];
        // A child whose own switch is off stays off under an active parent, and so does everything
        // below it.
        const bool childActive = active && child->activeSelf_ && !child->constructing_;
        if (child->activeInHierarchy_ != childActive) child->PropagateActive(childActive);
        if (activeInHierarchy_ != active) return;
    }
}

void GameObject::Attach(Component* c, const ComponentHooks* hooks) {
    c->gameObject_ = this;
    c->hooks_ = hooks;
    // On an inactive object Awake is put off until PropagateActive first turns the object on.
    if (!activeInHierarchy_) return;
    c->awoken_ = true;
    if (hooks->awake) hooks->awake(c);
    // Awake may have switched off the object or this component, or already caused it to be
    // enabled, so all three are checked afresh.
    if (activeInHierarchy_ && c->enabled_ && !c->live_) world_->EnableComponent(c);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // Walking up from the new parent also catches an object being put under itself; a loop would
    // make this walk and the active-state recursion endless.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            LogError("SetParent refused: " + name_ + " cannot go under its own descendant");
            return;
        }
    }
    // The world pose has to be read before the links change, since it depends on the old parent.
    const Vec3 worldPos = transform_.Position();
    const Quat worldRot = transform_.Rotation();
    const Vec3 worldScale = transform_.LossyScale();

    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        world_->RemoveRoot(this);
    }
    parent_ = parent;
    transform_.LinkParent(parent_ ? &parent_->transform_ : nullptr);
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        world_->AddRoot(this);
    }
    transform_.MarkDirty();
    if (keepWorld) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        const Vec3 parentScale = parent_ ? parent_->transform_.LossyScale() : Vec3(1);
        // Dividing by the size and multiplying by the sign keeps mirrored parents right: world
        // scale 3 under parent scale -2 gives -1.5. A parent scale of 0 gives 0 instead of a
        // division by zero.
        transform_.SetLocalScale(worldScale / glm::max(glm::abs(parentScale), Vec3(1e-6f)) *
                                 glm::sign(parentScale));
    }
    // Last, because it can run callbacks, which should find the move finished.
    RefreshActive();
}

void GameObject::SetAsFirstSibling() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    // The others keep their order: a, b, this, c becomes this, a, b, c.
    std::rotate(siblings.begin(), it, it + 1);
}

GameObject* GameObject::Find(std::string_view name) const {
    const size_t slash = name.find('/');
    const std::string_view head = name.substr(0, slash);
    for (GameObject* child : children_) {
        if (child->name_ != head) continue;
        if (slash == std::string_view::npos) return child;
        // If this child lacks the rest of the path, the search goes on to later siblings of the
        // same name. "Arm/Hand" finds Hand under a second Arm when the first has none.
        if (GameObject* found = child->Find(name.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* GameObject::FindDeep(std::string_view name) const {
    for (GameObject* child : children_) {
        if (child->name_ == name) return child;
        // Depth first: a match below an earlier child wins over a later direct child.
        if (GameObject* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

GameObject* GameObject::CreateChild(std::string name) {
    return world_->CreateObject(std::move(name), this);
}

uint32_t detail::NextComponentTypeId() {
    static uint32_t last = 0;
    return ++last;
}

namespace {
const StaticsOwner kStatics{
    StaticLasting("eng::detail::NextComponentTypeId()::last", "0",
                  "the last component type's id, handed out on its first use"),
    StaticLasting("eng::detail::IsATable<T>()::table", "empty",
                  "per cast type, which component types are one"),
    StaticLasting("eng::GameObject::layerChanges_", "0",
                  "layer changes of objects active in the hierarchy; readers compare it"),
};
}  // namespace

Transform& Component::GetTransform() const {
    return gameObject_->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Only the flag is kept while the object is inactive or the component not yet woken;
    // PropagateActive or Attach reads it when the time comes.
    if (!gameObject_ || !awoken_ || !gameObject_->ActiveInHierarchy()) return;
    World& world = gameObject_->GetWorld();
    if (enabled && !live_) world.EnableComponent(this);
    if (!enabled && live_) world.DisableComponent(this);
}

}  // namespace eng
