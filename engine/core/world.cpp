#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/holes.h"
#include "engine/log/log.h"
#include "engine/statics/statics.h"
#include "engine/time/time.h"

namespace eng {
namespace {

World* g_current = nullptr;
const StaticsOwner kStatics{
    StaticLasting("eng::g_current", "none", "the newest world still alive"),
};
// A frame of at most a third of a second holds about 17 fixed steps; more than this many in one
// frame means the machine cannot keep up, and the backlog is dropped rather than chased.
constexpr int kMaxFixedSteps = 10;

}  // namespace

World::World() : previous_(g_current) {
    g_current = this;
    Time::ResetClock();
}

World::~World() {
    // The whole scene goes: systems hear it as they do before a reload.
    for (WorldSystem* s : systemOrder_)
        s->SceneUnloading();
    while (!roots_.empty())
        DestroyNow(roots_.back());
    systemOrder_.clear();
    systems_.clear();
    g_current = previous_;
}

World* World::Current() {
    return g_current;
}

// ---- objects ---------------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto* o = new GameObject(this, std::move(name));
    ++objectCount_;
    if (parent) {
        o->parent_ = parent;
        o->transform_.LinkParent(&parent->transform_);
        o->constructing_ = parent->constructing_;
        parent->children_.push_back(o);
    } else {
        o->constructing_ = buildingScene_;
        AddRoot(o);
    }
    o->RefreshActive();
    return o;
}

GameObject* World::Instantiate(const Prefab& prefab, GameObject* parent) {
    auto* o = new GameObject(this, prefab.name);
    ++objectCount_;
    o->constructing_ = true;
    o->parent_ = parent;
    if (parent) {
        o->transform_.LinkParent(&parent->transform_);
        parent->children_.push_back(o);
    } else {
        AddRoot(o);
    }
    if (prefab.build) prefab.build(*o);
    ActivateNew(o);
    return o;
}

void World::ActivateNew(GameObject* root) {
    // During a scene build everything waits for the build to finish (LoadSceneNow).
    if (buildingScene_) return;
    ClearConstructing(root);
    root->RefreshActive();
}

void World::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    object->destroyPending_ = true;
    destroyQueue_.push_back(object);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parent_) {
        LogError("DontDestroyOnLoad only keeps root objects: " + object->name_);
        return;
    }
    object->dontDestroyOnLoad_ = true;
}

GameObject* World::FindRoot(std::string_view name) const {
    for (GameObject* o : Roots())
        if (o->name_ == name) return o;
    return nullptr;
}

const std::vector<GameObject*>& World::Roots() const {
    CompactRoots();
    return roots_;
}

void World::AddRoot(GameObject* o) {
    o->rootSlot_ = static_cast<int32_t>(roots_.size());
    roots_.push_back(o);
}

void World::RemoveRoot(GameObject* o) {
    if (o->rootSlot_ < 0) return;
    roots_[static_cast<size_t>(o->rootSlot_)] = nullptr;
    o->rootSlot_ = -1;
    ++rootHoles_;
    // Holes at the end go at once, so the last root is always a live one.
    while (!roots_.empty() && !roots_.back()) {
        roots_.pop_back();
        --rootHoles_;
    }
}

void World::CompactRoots() const {
    if (rootHoles_ == 0) return;
    CloseHoles(
        roots_, 0, [](const GameObject* o) { return !o; },
        [](GameObject* o, size_t at) { o->rootSlot_ = static_cast<int32_t>(at); });
    rootHoles_ = 0;
}

void World::DestroyNow(GameObject* object) {
    // Components see OnDisable, then OnDestroy, parents before children; memory and handles go
    // last, so every OnDestroy can still read the rest of the dying tree.
    if (object->activeInHierarchy_) object->PropagateActive(false);
    std::vector<GameObject*> tree{object};
    for (size_t i = 0; i < tree.size(); ++i)
        for (GameObject* child : tree[i]->children_)
            tree.push_back(child);
    for (GameObject* o : tree) {
        o->destroyPending_ = true;
        for (auto& c : o->components_)
            if (c->awoken_ && c->hooks_->onDestroy) c->hooks_->onDestroy(c.get());
    }
    if (object->parent_) {
        auto& siblings = object->parent_->children_;
        auto it = std::find(siblings.begin(), siblings.end(), object);
        if (it != siblings.end()) siblings.erase(it);
    } else {
        RemoveRoot(object);
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        // A component still live here switched itself back on inside OnDestroy.
        for (auto& c : (*it)->components_)
            if (c->live_) DisableComponent(c.get());
        delete *it;
        --objectCount_;
    }
}

// ---- component steps -------------------------------------------------------------------------

void World::EnableComponent(Component* c) {
    c->live_ = true;
    const ComponentHooks& h = *c->hooks_;
    if (h.fixedUpdate) AddToStep(Step::FixedUpdate, c, h.fixedUpdate);
    if (h.update) AddToStep(Step::Update, c, h.update);
    if (h.lateUpdate) AddToStep(Step::LateUpdate, c, h.lateUpdate);
    if (h.onGUI) AddToStep(Step::OnGUI, c, h.onGUI);
    if (!c->started_) {
        if (h.start) {
            if (!c->pendingStart_) {
                c->pendingStart_ = true;
                pendingStart_.push_back(c);
            }
        } else {
            c->started_ = true;
        }
    }
    if (h.onEnable) h.onEnable(c);
}

void World::DisableComponent(Component* c) {
    c->live_ = false;
    for (int s = 0; s < static_cast<int>(Step::Count); ++s)
        if (c->stepSlot_[s] >= 0) RemoveFromStep(static_cast<Step>(s), c);
    if (c->pendingStart_) {
        // Start waits for the next time the component is switched on.
        c->pendingStart_ = false;
        auto it = std::find(pendingStart_.begin(), pendingStart_.end(), c);
        if (it != pendingStart_.end()) *it = nullptr;
    }
    if (c->hooks_->onDisable) c->hooks_->onDisable(c);
}

void World::AddToStep(Step step, Component* c, void (*call)(Component*)) {
    StepList& list = stepLists_[static_cast<int>(step)];
    c->stepSlot_[static_cast<int>(step)] = static_cast<int>(list.entries.size());
    list.entries.push_back({c, call});
    ++list.live;
}

void World::RemoveFromStep(Step step, Component* c) {
    StepList& list = stepLists_[static_cast<int>(step)];
    int& slot = c->stepSlot_[static_cast<int>(step)];
    const auto at = static_cast<size_t>(slot);
    list.entries[at].component = nullptr;
    slot = -1;
    --list.live;
    if (list.holes == 0 || at < list.firstHole) list.firstHole = at;
    ++list.holes;
}

bool World::WorthCompacting(const StepList& list) {
    // A quarter of holes: the walk pays at most a third more tests, and each entry is moved
    // about once per three removals behind it.
    return list.holes > 0 && list.holes * 4 >= list.entries.size();
}

void World::Compact(StepList& list, Step step) {
    CloseHoles(
        list.entries, list.firstHole, [](const StepEntry& e) { return !e.component; },
        [step](const StepEntry& e, size_t at) {
            e.component->stepSlot_[static_cast<int>(step)] = static_cast<int>(at);
        });
    list.holes = 0;
    list.firstHole = 0;
}

namespace {

void FetchBytes(const void* at, size_t size) {
    const char* bytes = static_cast<const char*>(at);
    for (size_t offset = 0; offset < size; offset += 64)
        __builtin_prefetch(bytes + offset);
}

// Components of one step lie all over the heap, and a short Update spent most of its time
// waiting for its component and then its object to come in from memory. The walk fetches the
// component's first line a few entries ahead, and once that is in, the rest of it and its
// object. Only fetches: an entry still listed is a live component (components are freed only
// at the end of the frame), and nothing read here changes what any call does.
constexpr size_t kFetchComponent = 8;
constexpr size_t kFetchObject = 4;

}  // namespace

void World::FetchAhead(const std::vector<StepEntry>& entries, size_t i, size_t n) {
    if (i + kFetchComponent < n)
        if (const Component* c = entries[i + kFetchComponent].component) __builtin_prefetch(c);
    if (i + kFetchObject < n)
        if (const Component* c = entries[i + kFetchObject].component) {
            FetchBytes(c, c->Hooks().size);
            FetchBytes(c->GetGameObject(), sizeof(GameObject));
        }
}

void World::RunStep(Step step) {
    StepList& list = stepLists_[static_cast<int>(step)];
    if (list.iterating == 0 && WorthCompacting(list)) Compact(list, step);
    ++list.iterating;
    // Components added during the walk sit past n and wait for the next phase.
    const size_t n = list.entries.size();
    for (size_t i = 0; i < n; ++i) {
        FetchAhead(list.entries, i, n);
        const StepEntry e = list.entries[i];
        if (e.component) e.call(e.component);
    }
    --list.iterating;
}

void World::RunPendingStarts() {
    // A Start may switch on further components; they start in this same pass, before any of
    // them reaches the step that follows. The two lists trade places, so neither gives up its
    // storage.
    while (!pendingStart_.empty()) {
        startBatch_.swap(pendingStart_);
        for (Component* c : startBatch_) {
            if (!c || !c->pendingStart_) continue;
            c->pendingStart_ = false;
            if (!c->live_ || c->started_) continue;
            c->started_ = true;
            c->hooks_->start(c);
        }
        startBatch_.clear();
    }
}

// ---- delayed calls ---------------------------------------------------------------------------

void Component::ScheduleInvoke(Callback<void()> call, float delay, uint64_t key) {
    World& w = gameObject_->GetWorld();
    w.delayed_.push_back(
        {Ref<Component>(this), std::move(call), Time::Now() + delay, key, w.delayedOrder_++});
}

void Component::CancelInvokeKey(uint64_t key) {
    auto& list = gameObject_->GetWorld().delayed_;
    for (auto& d : list)
        if (d.owner == this && (key == 0 || d.key == key)) d.owner = nullptr;
}

bool Component::IsInvokingKey(uint64_t key) const {
    for (const auto& d : gameObject_->GetWorld().delayed_)
        if (d.owner.Get() == this && (key == 0 || d.key == key)) return true;
    return false;
}

void World::RunDelayedCalls() {
    const double now = Time::Now();
    // The due calls move to due_, the waiting ones close up in their order; both lists keep
    // their storage from frame to frame.
    size_t kept = 0;
    for (size_t i = 0; i < delayed_.size(); ++i) {
        DelayedCall& d = delayed_[i];
        if (!d.owner) continue;
        if (d.due <= now) {
            due_.push_back(std::move(d));
        } else if (kept != i) {
            delayed_[kept++] = std::move(d);
        } else {
            ++kept;
        }
    }
    delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(kept), delayed_.end());
    std::sort(due_.begin(), due_.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // A call made by another call of this pass waits for the next frame.
    for (auto& d : due_)
        if (d.owner) d.call();
    due_.clear();
}

// ---- the frame -------------------------------------------------------------------------------

void World::Frame(float unscaledDt) {
    Time::Clock& clock = Time::CurrentClock();
    const float udt = std::clamp(unscaledDt, 0.0f, Time::kMaxFrameTime);
    clock.unscaledDeltaTime = udt;
    clock.deltaTime = udt * clock.timeScale;
    clock.unscaledNow += udt;
    clock.now += clock.deltaTime;
    ++clock.frameCount;

    fixedAccumulator_ += clock.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ + 1e-7 >= Time::kFixedDeltaTime && steps < kMaxFixedSteps) {
        fixedAccumulator_ -= Time::kFixedDeltaTime;
        ++steps;
        clock.inFixedStep = true;
        RunPendingStarts();
        RunStep(Step::FixedUpdate);
        ForEachSystem([&](WorldSystem* s) { s->FixedStep(Time::kFixedDeltaTime); });
        clock.inFixedStep = false;
    }
    if (steps == kMaxFixedSteps)
        fixedAccumulator_ = std::min(fixedAccumulator_, double{Time::kFixedDeltaTime});

    RunPendingStarts();
    RunStep(Step::Update);
    RunDelayedCalls();
    ForEachSystem([&](WorldSystem* s) { s->AfterUpdate(clock.deltaTime); });
    ForEachSystem([&](WorldSystem* s) { s->Animate(clock.deltaTime); });
    RunPendingStarts();
    RunStep(Step::LateUpdate);
    RunPendingStarts();
    RunStep(Step::OnGUI);
    // The draw reads every sprite's matrix: composing the out-of-date ones first walks the
    // transform store in order instead of jumping about it in the sprites' order.
    transforms_.ComposeAll();
    ForEachSystem([&](WorldSystem* s) { s->Draw(); });
    if (drawHook_) drawHook_();
    EndOfFrame();
}

template <class Fn>
void World::ForEachSystem(Fn&& fn) {
    // By index: a system made for the first time inside a phase (the first tween started from a
    // trigger callback) joins the list while it is being walked.
    for (size_t i = 0; i < systemOrder_.size(); ++i)
        fn(systemOrder_[i]);
}

void World::EndOfFrame() {
    // OnDestroy may destroy more; those go in this same end of frame.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<GameObject>> batch;
        for (GameObject* o : destroyQueue_)
            batch.emplace_back(o);
        destroyQueue_.clear();
        for (auto& ref : batch)
            if (GameObject* o = ref.Get()) DestroyNow(o);
    }
    CompactRoots();
    if (!pendingScene_.empty()) {
        std::string name;
        name.swap(pendingScene_);
        TearDownScene();
        LoadSceneNow(name);
    }
}

// ---- scenes ----------------------------------------------------------------------------------

void World::RegisterScene(std::string name, std::function<void(World&)> build) {
    scenes_[std::move(name)] = std::move(build);
}

void World::LoadScene(const std::string& name) {
    if (!scenes_.count(name)) {
        LogError("LoadScene: no scene named " + name);
        return;
    }
    pendingScene_ = name;
}

void World::TearDownScene() {
    ForEachSystem([&](WorldSystem* s) { s->SceneUnloading(); });
    std::vector<Ref<GameObject>> doomed;
    for (GameObject* o : Roots())
        if (!o->dontDestroyOnLoad_) doomed.emplace_back(o);
    for (auto& ref : doomed)
        if (GameObject* o = ref.Get()) DestroyNow(o);
    destroyQueue_.clear();
    CompactRoots();
    ForEachSystem([&](WorldSystem* s) { s->SceneUnloaded(); });
}

void World::LoadSceneNow(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        LogError("LoadScene: no scene named " + name);
        return;
    }
    activeScene_ = name;
    ++sceneLoads_;
    // Every object of the scene exists, with its links set, before the first creation step runs;
    // then the roots wake in the order the builder made them.
    buildingScene_ = true;
    it->second(*this);
    buildingScene_ = false;
    // The builder's roots are the ones still under construction: everything made outside a
    // build has finished constructing by now.
    std::vector<Ref<GameObject>> fresh;
    for (GameObject* o : Roots())
        if (o->constructing_) fresh.emplace_back(o);
    for (auto& ref : fresh)
        if (GameObject* o = ref.Get()) ActivateNew(o);
}

void World::ClearConstructing(GameObject* o) {
    o->constructing_ = false;
    for (GameObject* child : o->children_)
        ClearConstructing(child);
}

// ---- shorthands ------------------------------------------------------------------------------

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
    return World::Current()->Instantiate(prefab, parent);
}

GameObject* Instantiate(const Prefab& prefab, const Vec3& position) {
    GameObject* o = World::Current()->Instantiate(prefab, nullptr);
    o->GetTransform().SetPosition(position);
    return o;
}

void Destroy(GameObject* object) {
    if (object) object->GetWorld().Destroy(object);
}

void LoadScene(const std::string& name) {
    World::Current()->LoadScene(name);
}

}  // namespace eng
