#include "engine/tween/tween.h"

#include <algorithm>
#include <string>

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
    TweenState& t = object->GetWorld().System<TweenSystem>().Start(*object, op);
    setup(t);
    return {&t, t.id};
}

}  // namespace

// ---- builder ---------------------------------------------------------------------------------

TweenState* TweenBuilder::Live() const {
    return state_ && id_ != 0 && state_->id == id_ ? state_ : nullptr;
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

TweenState* TweenSystem::Running(const GameObject& target, TweenKind kind) const {
    const uint32_t slot = target.HandleIndex();
    if (slot >= latest_.size()) return nullptr;
    TweenState* t = latest_[slot][static_cast<size_t>(kind)];
    // The state may have ended, or been reused for another kind or object since.
    if (!t || t->id == 0 || t->kind != kind || !t->target.Refers(&target)) return nullptr;
    return t;
}

TweenState*& TweenSystem::Latest(const GameObject& target, TweenKind kind) {
    const uint32_t slot = target.HandleIndex();
    // As large as the handle table: it grows only when objects are made, never in a frame
    // that only starts tweens on objects that exist.
    if (slot >= latest_.size())
        latest_.resize(std::max<size_t>(detail::g_handleSlotCount, slot + 1), {});
    return latest_[slot][static_cast<size_t>(kind)];
}

TweenState& TweenSystem::Start(GameObject& target, TweenState::Op op) {
    const TweenKind kind = KindOf(op);
    if (TweenState* running = Running(target, kind)) End(*running);

    std::unique_ptr<TweenState> owned;
    if (spare_.empty()) {
        owned = std::make_unique<TweenState>();
        // Every state is in one of the two lists; with room for all of them in each, neither
        // grows again until a new state is made, so a game that reuses states never
        // reallocates them.
        const size_t states = tweens_.size() + 1;
        if (spare_.capacity() < states) spare_.reserve(2 * states);
        if (tweens_.capacity() < states) tweens_.reserve(2 * states);
    } else {
        owned = std::move(spare_.back());
        spare_.pop_back();
    }
    TweenState& t = *owned;
    t.id = nextId_++;
    t.op = op;
    t.kind = kind;
    t.target = &target;
    t.fetchObject = &target;
    t.fetchSlot = target.HandleIndex();
    t.ease = kind == TweenKind::Value ? EaseType::Linear : EaseType::OutExpo;
    t.delay = 0;
    t.duration = 1;
    t.elapsed = 0;
    // One made by a callback of the tween phase has been seen by that phase: it moves on the
    // next one like every other tween.
    t.fresh = !stepping_;
    t.begun = false;
    t.axis = 0;
    t.space = Space::Self;
    t.from = t.to = Vec3(0);
    t.lastFraction = 0;
    tweens_.push_back(std::move(owned));
    Latest(target, kind) = &t;
    return t;
}

void TweenSystem::End(TweenState& tween) {
    tween.id = 0;
    ended_ = true;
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
    for (auto& t : tweens_)
        if (t->id != 0 && TargetIs(t->target, target)) End(*t);
}

int TweenSystem::Count(const GameObject* target) const {
    int n = 0;
    if (target) {
        for (TweenKind kind : kKinds)
            if (Running(*target, kind)) ++n;
        return n;
    }
    for (const auto& t : tweens_)
        if (t->id != 0 && TargetIs(t->target, target)) ++n;
    return n;
}

size_t TweenSystem::Live() const {
    size_t n = 0;
    for (const auto& t : tweens_)
        if (t->id != 0) ++n;
    return n;
}

namespace {

void FetchBytes(const void* at, size_t size) {
    const char* bytes = static_cast<const char*>(at);
    for (size_t offset = 0; offset < size; offset += 64)
        __builtin_prefetch(bytes + offset);
}

}  // namespace

// A step is short, and most of its time went to waiting for the tween's state, its target's
// handle slot and the target object to come in from memory. The state is fetched a few steps
// ahead, and once it should be in, the slot and the object it names. Only fetches: nothing
// read here changes what any step does.
void TweenSystem::FetchAhead(size_t i, size_t n) const {
    constexpr size_t kState = 8, kTarget = 4;
    if (i + kState < n) FetchBytes(tweens_[i + kState].get(), sizeof(TweenState));
    if (i + kTarget < n) {
        const TweenState& t = *tweens_[i + kTarget];
        if (t.fetchSlot < detail::g_handleSlotCount)
            __builtin_prefetch(&detail::g_handleSlots[t.fetchSlot]);
        FetchBytes(t.fetchObject, sizeof(GameObject));
    }
}

void TweenSystem::AfterUpdate(float dt) {
    if (ended_) Sweep();
    stepping_ = true;
    // Tweens started by callbacks sit past n and wait for the next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        FetchAhead(i, n);
        TweenState& t = *tweens_[i];
        if (t.id == 0) continue;
        GameObject* target = t.target.Get();
        if (!target || target->IsDestroyPending()) {
            End(t);
            continue;
        }
        if (target->ActiveInHierarchy()) Step(t, *target, dt);
    }
    stepping_ = false;
    if (ended_) Sweep();
}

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
    if (t.onUpdate) t.onUpdate(value);
    if (t.id != id) return false;  // the callback stopped or replaced this tween
    if (!done) return true;
    End(t);
    // Moved out first: the callback may start a tween that reuses nothing of this one, but it
    // must not be able to run this callback twice.
    if (Callback<void()> complete = std::move(t.onComplete)) complete();
    return false;
}

void TweenSystem::Begin(TweenState& t, GameObject& target) {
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

float TweenSystem::Apply(TweenState& t, GameObject& target, float e) {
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

void TweenSystem::Sweep() {
    ended_ = false;
    size_t out = 0;
    for (auto& t : tweens_) {
        if (t->id != 0) {
            if (&tweens_[out] != &t) tweens_[out] = std::move(t);
            ++out;
            continue;
        }
        // Captured state (and whatever it keeps alive) goes now, not when the slot is reused.
        t->onUpdate = nullptr;
        t->onComplete = nullptr;
        t->target = nullptr;
        spare_.push_back(std::move(t));
    }
    tweens_.resize(out);
}

}  // namespace eng
