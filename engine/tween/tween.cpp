#include "engine/tween/tween.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/tween/tween_system.h"

namespace eng {
namespace {

// Frame times are sums of float steps; a tween within this of its end counts as there, so a
// 1 s tween lands on the 60th frame at 60 frames per second instead of the 61st.
constexpr double kTimeEpsilon = 1e-6;

TweenKind KindOf(TweenState::Op op) {
    switch (op) {
        case TweenState::Op::MoveTo:
        case TweenState::Op::MoveToAxis:
        case TweenState::Op::MoveBy:
            return TweenKind::Move;
        case TweenState::Op::ScaleTo:
            return TweenKind::Scale;
        case TweenState::Op::Value:
            return TweenKind::Value;
    }
    return TweenKind::Value;
}

// Starts a tween of op on object and lets setup fill in its targets.
template <class Setup>
TweenBuilder Make(GameObject* object, TweenState::Op op, Setup setup) {
    if (!object) return {};
    TweenSystem& system = object->GetWorld().System<TweenSystem>();
    const uint32_t place = system.Start(*object, op);
    TweenState& t = *system.At(place);
    setup(t);
    return {&system, place, t.id};
}

}  // namespace

// ---- builder ---------------------------------------------------------------------------------

TweenState* TweenBuilder::Live() const {
    return system_ && id_ != 0 ? system_->Find(place_, id_) : nullptr;
}

bool TweenBuilder::Running() const {
    return Live() != nullptr;
}

TweenBuilder& TweenBuilder::Duration(float seconds) {
    if (TweenState* t = Live()) t->duration = std::max(seconds, 0.0f);
    return *this;
}

TweenBuilder& TweenBuilder::Delay(float seconds) {
    if (TweenState* t = Live()) t->delay = std::max(seconds, 0.0f);
    return *this;
}

TweenBuilder& TweenBuilder::Ease(EaseType ease) {
    if (TweenState* t = Live()) t->ease = ease;
    return *this;
}

TweenBuilder& TweenBuilder::Ease(std::string_view name) {
    if (auto ease = EaseFromName(name)) return Ease(*ease);
    LogError("Tween: unknown easing \"" + std::string(name) + "\"");
    return *this;
}

TweenBuilder& TweenBuilder::OnUpdate(Callback<void(float)> onUpdate) {
    if (TweenState* t = Live()) t->onUpdate = std::move(onUpdate);
    return *this;
}

TweenBuilder& TweenBuilder::OnComplete(Callback<void()> onComplete) {
    if (TweenState* t = Live()) t->onComplete = std::move(onComplete);
    return *this;
}

// ---- the game's entry points -----------------------------------------------------------------

TweenBuilder Tween::MoveTo(GameObject* object, const Vec3& target) {
    return Make(object, TweenState::Op::MoveTo, [&](TweenState& t) { t.to = target; });
}

TweenBuilder Tween::MoveToAxis(GameObject* object, int axis, float value) {
    return Make(object, TweenState::Op::MoveToAxis, [&](TweenState& t) {
        t.axis = std::clamp(axis, 0, 2);
        t.to = Vec3(value);
    });
}

TweenBuilder Tween::MoveBy(GameObject* object, const Vec3& delta, Space space) {
    return Make(object, TweenState::Op::MoveBy, [&](TweenState& t) {
        t.to = delta;
        t.space = space;
    });
}

TweenBuilder Tween::ScaleFrom(GameObject* object, const Vec3& from) {
    return Make(object, TweenState::Op::ScaleTo, [&](TweenState& t) {
        // The start is fixed now, not at the end of the delay: the object shows from at once.
        Transform& tr = object->GetTransform();
        t.to = tr.LocalScale();
        t.from = from;
        t.begun = true;
        tr.SetLocalScale(from);
    });
}

TweenBuilder Tween::ScaleTo(GameObject* object, const Vec3& to) {
    return Make(object, TweenState::Op::ScaleTo, [&](TweenState& t) { t.to = to; });
}

TweenBuilder Tween::Value(GameObject* object, float from, float to,
                          Callback<void(float)> onUpdate) {
    return Make(object, TweenState::Op::Value, [&](TweenState& t) {
        t.from = Vec3(from);
        t.to = Vec3(to);
        t.begun = true;
        t.onUpdate = std::move(onUpdate);
    });
}

void Tween::Stop(GameObject* object) {
    if (object) object->GetWorld().System<TweenSystem>().Stop(object);
}

int Tween::Count(const GameObject* object) {
    return object ? object->GetWorld().System<TweenSystem>().Count(object) : 0;
}

// ---- the system ------------------------------------------------------------------------------

TweenState* TweenSystem::At(uint32_t place) {
    if (place == 0) return nullptr;
    std::vector<TweenState>& list = (place & kBorn) ? born_ : tweens_;
    const size_t at = (place & ~kBorn) - 1;
    return at < list.size() ? &list[at] : nullptr;
}

const TweenState* TweenSystem::Running(const GameObject& target, TweenKind kind) const {
    const uint32_t slot = target.HandleIndex();
    if (slot >= latest_.size()) return nullptr;
    const TweenState* t =
        const_cast<TweenSystem*>(this)->At(latest_[slot][static_cast<size_t>(kind)]);
    // The tween may have ended, and the place may hold another kind or object's since.
    if (!t || t->id == 0 || t->kind != kind || !t->target.Refers(&target)) return nullptr;
    return t;
}

TweenState* TweenSystem::Running(const GameObject& target, TweenKind kind) {
    return const_cast<TweenState*>(std::as_const(*this).Running(target, kind));
}

uint32_t& TweenSystem::Latest(const GameObject& target, TweenKind kind) {
    const uint32_t slot = target.HandleIndex();
    // As large as the handle table: it grows only when objects are made, never in a frame
    // that only starts tweens on objects that exist.
    if (slot >= latest_.size())
        latest_.resize(std::max<size_t>(detail::g_handleSlotCount, slot + 1), {});
    return latest_[slot][static_cast<size_t>(kind)];
}

TweenState* TweenSystem::Find(uint32_t place, uint64_t id) {
    if (TweenState* t = At(place); t && t->id == id) return t;
    // Moved since it was made: closed over, or out of the tweens made in the phase.
    for (std::vector<TweenState>* list : {&tweens_, &born_})
        for (TweenState& t : *list)
            if (t.id == id) return &t;
    return nullptr;
}

uint32_t TweenSystem::Start(GameObject& target, TweenState::Op op) {
    const TweenKind kind = KindOf(op);
    if (TweenState* running = Running(target, kind)) End(*running);

    // Made by a callback of the phase, it waits beside the array, which the phase is walking.
    // Room for twice as many, so a game whose tweens come and go does not grow them again.
    std::vector<TweenState>& list = stepping_ ? born_ : tweens_;
    if (list.size() == list.capacity()) list.reserve(2 * list.size() + 16);
    TweenState& t = list.emplace_back();
    const auto place = static_cast<uint32_t>(list.size()) | (stepping_ ? kBorn : 0);
    t.id = nextId_++;
    t.op = op;
    t.kind = kind;
    t.target = &target;
    t.fetchObject = &target;
    t.fetchSlot = target.HandleIndex();
    t.ease = kind == TweenKind::Value ? EaseType::Linear : EaseType::OutExpo;
    // One made by a callback of the tween phase has been seen by that phase: it moves on the
    // next one like every other tween.
    t.fresh = !stepping_;
    Latest(target, kind) = place;
    return place;
}

void TweenSystem::End(TweenState& tween) {
    tween.id = 0;
    // What it captured (and whatever that keeps alive) goes now, unless the tween's own callback
    // is the one running: its step lets it go once it returns.
    if (&tween != calling_) {
        tween.onUpdate = nullptr;
        tween.onComplete = nullptr;
    }
    // One made in this phase is dropped as it joins the array; only the array's are counted.
    const std::less<const TweenState*> before;
    if (before(&tween, tweens_.data()) || !before(&tween, tweens_.data() + tweens_.size())) return;
    const auto at = static_cast<size_t>(&tween - tweens_.data());
    if (ended_ == 0 || at < firstEnded_) firstEnded_ = at;
    ++ended_;
}

namespace {
// Whether a tween's target is `target`; a live one is matched by handle, without the table.
bool TargetIs(const Ref<GameObject>& ref, const GameObject* target) {
    return target ? ref.Refers(target) : ref == nullptr;
}

constexpr TweenKind kKinds[] = {TweenKind::Move, TweenKind::Scale, TweenKind::Value};
}  // namespace

void TweenSystem::Stop(const GameObject* target) {
    if (target) {
        for (TweenKind kind : kKinds)
            if (TweenState* t = Running(*target, kind)) End(*t);
        return;
    }
    for (std::vector<TweenState>* list : {&tweens_, &born_})
        for (TweenState& t : *list)
            if (t.id != 0 && TargetIs(t.target, target)) End(t);
}

int TweenSystem::Count(const GameObject* target) const {
    int n = 0;
    if (target) {
        for (TweenKind kind : kKinds)
            if (Running(*target, kind)) ++n;
        return n;
    }
    for (const std::vector<TweenState>* list : {&tweens_, &born_})
        for (const TweenState& t : *list)
            if (t.id != 0 && TargetIs(t.target, target)) ++n;
    return n;
}

size_t TweenSystem::Live() const {
    size_t n = 0;
    for (const std::vector<TweenState>* list : {&tweens_, &born_})
        for (const TweenState& t : *list)
            if (t.id != 0) ++n;
    return n;
}

namespace {

void FetchBytes(const void* at, size_t size) {
    const char* bytes = static_cast<const char*>(at);
    for (size_t offset = 0; offset < size; offset += 64)
        __builtin_prefetch(bytes + offset);
}

}  // namespace

// A step is short, and most of its time went to waiting for its target's handle slot and the
// target object to come in from memory (the tweens themselves come in order). They are fetched
// a few steps ahead. Only fetches: nothing read here changes what any step does.
void TweenSystem::FetchAhead(size_t i, size_t n) const {
    constexpr size_t kTarget = 4;
    if (i + kTarget < n) {
        const TweenState& t = tweens_[i + kTarget];
        if (t.fetchSlot < detail::g_handleSlotCount)
            __builtin_prefetch(&detail::g_handleSlots[t.fetchSlot]);
        FetchBytes(t.fetchObject, sizeof(GameObject));
    }
}

void TweenSystem::AfterUpdate(float dt) {
    // Ended tweens stay as holes the walk steps over until they are a quarter of the array, so a
    // fade that ends does not move every tween made after it.
    if (ended_ > 0 && ended_ * 4 >= tweens_.size()) Sweep();
    stepping_ = true;
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        FetchAhead(i, n);
        TweenState& t = tweens_[i];
        if (t.id == 0) continue;
        GameObject* target = t.target.Get();
        if (!target || target->IsDestroyPending()) {
            End(t);
            continue;
        }
        if (target->ActiveInHierarchy()) Step(t, *target, dt);
    }
    stepping_ = false;
    TakeBorn();
}

namespace {

// Takes the start once the delay is over. Inlined in the step, as is Apply.
[[gnu::always_inline]] inline void Begin(TweenState& t, GameObject& target) {
    t.begun = true;
    const Transform& tr = target.GetTransform();
    switch (t.op) {
        case TweenState::Op::MoveTo:
        case TweenState::Op::MoveToAxis:
            t.from = tr.Position();
            break;
        case TweenState::Op::ScaleTo:
            t.from = tr.LocalScale();
            break;
        case TweenState::Op::MoveBy:
        case TweenState::Op::Value:
            break;
    }
}

// Puts the tween at eased fraction e; the value handed to the per-step callback.
[[gnu::always_inline]] inline float Apply(TweenState& t, GameObject& target, float e) {
    Transform& tr = target.GetTransform();
    auto lerp = [e](float a, float b) { return e >= 1 ? b : a + (b - a) * e; };
    switch (t.op) {
        case TweenState::Op::MoveTo:
            tr.SetPosition(
                {lerp(t.from.x, t.to.x), lerp(t.from.y, t.to.y), lerp(t.from.z, t.to.z)});
            return e;
        case TweenState::Op::MoveToAxis: {
            Vec3 p = tr.Position();
            p[t.axis] = lerp(t.from[t.axis], t.to.x);
            tr.SetPosition(p);
            return e;
        }
        case TweenState::Op::MoveBy:
            tr.Translate(t.to * (e - t.lastFraction), t.space == Space::Self);
            t.lastFraction = e;
            return e;
        case TweenState::Op::ScaleTo:
            tr.SetLocalScale(
                {lerp(t.from.x, t.to.x), lerp(t.from.y, t.to.y), lerp(t.from.z, t.to.z)});
            return e;
        case TweenState::Op::Value:
            return lerp(t.from.x, t.to.x);
    }
    return e;
}

}  // namespace

bool TweenSystem::Step(TweenState& t, GameObject& target, float dt) {
    if (t.fresh) {
        t.fresh = false;
    } else {
        t.elapsed += dt;
    }
    if (t.elapsed + kTimeEpsilon < t.delay) return true;
    if (!t.begun) Begin(t, target);

    const double run = t.elapsed - t.delay;
    const bool done = run + kTimeEpsilon >= t.duration;
    const float progress = done ? 1.0f : static_cast<float>(run / t.duration);
    // The last step lands exactly on the target whatever the curve's rounding.
    const float eased = done ? 1.0f : Ease(t.ease, progress);
    const float value = Apply(t, target, eased);

    const uint64_t id = t.id;
    if (t.onUpdate) {
        // The array stays put while the phase walks it (tweens the callback makes wait beside).
        calling_ = &t;
        t.onUpdate(value);
        calling_ = nullptr;
    }
    if (t.id != id) {  // the callback stopped or replaced this tween
        t.onUpdate = nullptr;
        t.onComplete = nullptr;
        return false;
    }
    if (!done) return true;
    // Moved out first: the callback may start a tween that reuses nothing of this one, but it
    // must not be able to run this callback twice.
    Callback<void()> complete = std::move(t.onComplete);
    End(t);
    if (complete) complete();
    return false;
}

// The tweens made during the phase join the end of the array in the order they were made,
// where they would have stood had they gone there at once; those already ended are dropped.
void TweenSystem::TakeBorn() {
    for (size_t k = 0; k < born_.size(); ++k) {
        TweenState& t = born_[k];
        uint32_t* place = t.fetchSlot < latest_.size()
                              ? &latest_[t.fetchSlot][static_cast<size_t>(t.kind)]
                              : nullptr;
        const bool named = place && *place == (static_cast<uint32_t>(k + 1) | kBorn);
        if (t.id == 0) {
            if (named) *place = 0;
            continue;
        }
        tweens_.push_back(std::move(t));
        if (named) *place = static_cast<uint32_t>(tweens_.size());
    }
    born_.clear();
}

// Closes the array over its ended tweens, keeping the order; each tween that moves down takes
// its place in latest_ with it, an ended one gives its place up.
void TweenSystem::Sweep() {
    size_t out = firstEnded_;
    for (size_t i = firstEnded_; i < tweens_.size(); ++i) {
        TweenState& t = tweens_[i];
        uint32_t* place = t.fetchSlot < latest_.size()
                              ? &latest_[t.fetchSlot][static_cast<size_t>(t.kind)]
                              : nullptr;
        const bool named = place && *place == i + 1;
        if (t.id == 0) {
            if (named) *place = 0;
            continue;
        }
        if (out != i) tweens_[out] = std::move(t);
        if (named) *place = static_cast<uint32_t>(out + 1);
        ++out;
    }
    tweens_.resize(out);
    ended_ = 0;
    firstEnded_ = 0;
}

}  // namespace eng
