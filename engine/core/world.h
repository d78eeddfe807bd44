#pragma once
// The world: every scene object, the frame loop and the end-of-frame work (destroys and scene
// loads). One world is current at a time; game code reaches it through the free functions at the
// bottom (Instantiate, Destroy, LoadScene) and through its objects.
//
// One frame, in order:
//   fixed steps (each: FixedUpdate, then every system's fixed step, e.g. physics and triggers),
//   Update, delayed calls, systems' after-update phase (tweens), animation phase,
//   LateUpdate, OnGUI, draw, end of frame (destroys, then a pending scene load).
// A component's Start runs before its first FixedUpdate, Update or LateUpdate.
// A component enabled during a phase joins the next phase that has not started.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"

namespace eng {

// An engine subsystem attached to the world (physics, tweens, animators, rendering). Created on
// first use by World::System<T>() and destroyed with the world.
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterUpdate(float /*dt*/) {}
    virtual void Animate(float /*dt*/) {}
    virtual void Draw() {}
    // The scene is about to be torn down for a reload.
    virtual void SceneUnloading() {}
    // The old scene is gone (the kept objects remain); the next one is not built yet.
    virtual void SceneUnloaded() {}
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // Runs one frame of unscaledDt real seconds (capped at Time::kMaxFrameTime).
    void Frame(float unscaledDt);
    // The drawing callback of the front end; called in the draw phase.
    void SetDrawHook(std::function<void()> draw) { drawHook_ = std::move(draw); }

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    void Destroy(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);
    const std::vector<GameObject*>& Roots() const;
    // First root object with that name (active or not), or nullptr.
    GameObject* FindRoot(std::string_view name) const;

    // Scenes are builder functions registered by name; loading happens at the end of the frame.
    void RegisterScene(std::string name, std::function<void(World&)> build);
    void LoadScene(const std::string& name);
    // Builds a registered scene now (first load, before the first frame).
    void LoadSceneNow(const std::string& name);
    const std::string& ActiveScene() const { return activeScene_; }
    int SceneLoads() const { return sceneLoads_; }

    template <class T>
    T& System() {
        auto it = systems_.find(std::type_index(typeid(T)));
        if (it != systems_.end()) return *static_cast<T*>(it->second.get());
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        systems_.emplace(std::type_index(typeid(T)), std::move(owned));
        systemOrder_.push_back(&ref);
        return ref;
    }

    size_t ObjectCount() const { return objectCount_; }
    // Where the transforms of this world's objects keep their state.
    TransformStore& Transforms() { return transforms_; }
    size_t StepListSize(Step step) const { return stepLists_[static_cast<int>(step)].live; }

  private:
    friend class GameObject;
    friend class Component;

    struct StepEntry {
        Component* component;
        void (*call)(Component*);
    };
    // Leaving a step leaves a hole (the slot is known, so leaving is O(1)). Holes are closed
    // only once they are a fair share of the list, from the first one on: closing them every
    // frame would touch every component behind the first hole each time a bullet goes back to
    // its pool. Walking past a hole costs one test; the order of the live entries never changes.
    struct StepList {
        std::vector<StepEntry> entries;
        size_t live = 0;
        size_t holes = 0;
        size_t firstHole = 0;  // no hole before this index
        int iterating = 0;
    };
    struct DelayedCall {
        Ref<Component> owner;
        Callback<void()> call;
        double due;
        uint64_t key;
        uint64_t order;
    };

    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void AddToStep(Step step, Component* c, void (*call)(Component*));
    void RemoveFromStep(Step step, Component* c);
    void RunStep(Step step);
    void RunPendingStarts();
    void RunDelayedCalls();
    void EndOfFrame();
    void DestroyNow(GameObject* object);
    void TearDownScene();
    void Compact(StepList& list, Step step);
    static bool WorthCompacting(const StepList& list);
    static void FetchAhead(const std::vector<StepEntry>& entries, size_t i, size_t n);
    void AddRoot(GameObject* o);
    void RemoveRoot(GameObject* o);
    void CompactRoots() const;
    void ActivateNew(GameObject* root);
    template <class Fn>
    void ForEachSystem(Fn&& fn);
    static void ClearConstructing(GameObject* o);

    // First, so that it outlives every object's transform.
    TransformStore transforms_;
    World* previous_;
    // In creation order. A root that leaves leaves a hole (its slot is known, so leaving is
    // O(1) however many roots a scene has); holes are closed before anyone reads the list.
    mutable std::vector<GameObject*> roots_;
    mutable size_t rootHoles_ = 0;
    size_t objectCount_ = 0;
    StepList stepLists_[static_cast<int>(Step::Count)];
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;  // the starts being run; kept for its storage
    std::vector<DelayedCall> delayed_;
    std::vector<DelayedCall> due_;  // the calls being run; kept for its storage
    uint64_t delayedOrder_ = 0;
    std::vector<GameObject*> destroyQueue_;
    std::map<std::string, std::function<void(World&)>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    int sceneLoads_ = 0;
    bool buildingScene_ = false;
    double fixedAccumulator_ = 0;
    std::map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemOrder_;
    std::function<void()> drawHook_;
};

// Shorthands on the current world.
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
// Instantiates and then places the copy's root at a world position.
GameObject* Instantiate(const Prefab& prefab, const Vec3& position);
void Destroy(GameObject* object);
void LoadScene(const std::string& name);

}  // namespace eng
