#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/anim/animator_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace eng {
namespace {

// Playheads are sums of float frame steps; an exit time within this of the playhead counts
// as reached, so a 0.5 s clip ends on the 30th frame at 60 frames per second.
constexpr double kTimeEpsilon = 1e-6;
// A frame is at most a third of a second; a clip shorter than that may wrap several times in
// one step, and each wrap fires its events, but a near-zero length must not spin for ever.
constexpr int kMaxLoopsPerStep = 64;

const std::string kNoState;

template <class Target>
std::pair<Component*, Target*> FindTarget(const GameObject& o) {
    for (const auto& c : o.Components())
        if (auto* t = dynamic_cast<Target*>(c.get())) return {c.get(), t};
    return {nullptr, nullptr};
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    TakeBack();
    controller_ = std::move(controller);
    ResetParameters();
    state_ = -1;
    ++serial_;
    bindings_.clear();
    if (IsActiveAndEnabled() && controller_ && !controller_->States().empty())
        Enter(controller_->Entry(), 0);
}

// ---- parameters ------------------------------------------------------------------------------

void Animator::ResetParameters() {
    recheck_ = true;
    values_.clear();
    if (!controller_) return;
    for (const Parameter& p : controller_->Parameters()) {
        Value v;
        v.b = p.defaultValue != 0 && (p.type == ParamType::Bool);
        v.i = static_cast<int>(std::lround(p.defaultValue));
        v.f = p.defaultValue;
        values_.push_back(v);
    }
}

Animator::Value* Animator::Param(std::string_view name, ParamType type) {
    return const_cast<Value*>(std::as_const(*this).Param(name, type));
}

const Animator::Value* Animator::Param(std::string_view name, ParamType type) const {
    if (!controller_) return nullptr;
    const int i = controller_->FindParameter(name);
    // values_ is sized when the controller is set; a parameter added later is not seen.
    if (i < 0 || i >= static_cast<int>(values_.size())) return nullptr;
    if (controller_->Parameters()[i].type != type) return nullptr;
    return &values_[i];
}

// A value that changes makes the next step look at the transitions again; setting the value
// a parameter already has (the game sets its flags every frame) changes nothing they read.
// The value is stored either way, so a float's sign of zero is the one last set.
template <class T>
void Animator::Store(T& field, T value) {
    if (field != value) {
        TakeBack();
        recheck_ = true;
    }
    field = value;
}

void Animator::TakeBack() {
    if (lent_) system_->TakeBack(static_cast<size_t>(systemSlot_));
}

double Animator::Playhead() const {
    return lent_ ? system_->entries_[static_cast<size_t>(systemSlot_)].time : time_;
}

void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Param(name, ParamType::Trigger)) Store(v->b, true);
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Param(name, ParamType::Trigger)) Store(v->b, false);
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Param(name, ParamType::Bool)) Store(v->b, value);
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Param(name, ParamType::Int)) Store(v->i, value);
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Param(name, ParamType::Float)) Store(v->f, value);
}

bool Animator::GetBool(std::string_view name) const {
    if (const Value* v = Param(name, ParamType::Bool)) return v->b;
    if (const Value* v = Param(name, ParamType::Trigger)) return v->b;
    return false;
}

int Animator::GetInteger(std::string_view name) const {
    const Value* v = Param(name, ParamType::Int);
    return v ? v->i : 0;
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Param(name, ParamType::Float);
    return v ? v->f : 0;
}

// ---- states ----------------------------------------------------------------------------------

const State* Animator::Current() const {
    if (!controller_ || state_ < 0) return nullptr;
    return &controller_->States()[state_];
}

const std::string& Animator::CurrentStateName() const {
    const State* s = Current();
    return s ? s->name : kNoState;
}

float Animator::NormalizedTime() const {
    const State* s = Current();
    if (!s) return 0;
    if (!s->clip || s->clip->length <= 0) return 1;
    return static_cast<float>(Playhead() / s->clip->length);
}

void Animator::Play(std::string_view name, float normalizedTime) {
    if (!controller_) return;
    TakeBack();
    const int target = controller_->FindState(name);
    if (target < 0) {
        LogError("Animator: no state " + std::string(name) + " on " + GetGameObject()->Name());
        return;
    }
    const State& s = controller_->States()[target];
    const double length = s.clip ? s.clip->length : 0;
    const double time = std::max(0.0f, normalizedTime) * length;
    if (!IsActiveAndEnabled()) {
        state_ = target;
        time_ = time;
        recheck_ = true;
        ++serial_;
        return;
    }
    auto keep = controller_;  // a behaviour may swap the controller
    if (Leave()) Enter(target, time);
}

bool Animator::Leave() {
    const State* s = Current();
    const uint32_t serial = ++serial_;
    if (!s) return true;
    auto keep = controller_;
    for (const auto& b : s->behaviours) {
        b->OnStateExit(*this);
        if (serial_ != serial) return false;
    }
    return true;
}

bool Animator::Enter(int state, double time) {
    state_ = state;
    time_ = time;
    loops_ = 0;
    atStart_ = true;
    recheck_ = true;
    const uint32_t serial = ++serial_;
    Bind();
    auto keep = controller_;
    for (const auto& b : keep->States()[state].behaviours) {
        b->OnStateEnter(*this);
        if (serial_ != serial) return false;
    }
    return true;
}

void Animator::OnEnable() {
    TakeBack();
    GetGameObject()->GetWorld().System<AnimatorSystem>().Add(this);
    state_ = -1;
    if (controller_ && !controller_->States().empty()) Enter(controller_->Entry(), 0);
}

void Animator::OnDisable() {
    GetGameObject()->GetWorld().System<AnimatorSystem>().Remove(this);
    ResetParameters();
    ++serial_;
}

// ---- one step --------------------------------------------------------------------------------

void Animator::Advance(float dt) {
    TakeBack();
    const State* s = Current();
    if (!s) return;
    const uint32_t serial = serial_;
    const double from = time_;
    time_ += static_cast<double>(dt) * s->speed;
    if (const Clip* clip = s->clip.get()) {
        // Events and active-flag tracks run game code, which may swap the controller; s and the
        // clip then stay valid through keep. Sprite, colour and transform writes run none.
        std::shared_ptr<const AnimatorController> keep;
        if (callsOut_ || !clip->events.empty()) keep = controller_;
        ApplyTracks(*clip, LoopTime(*clip, time_, loops_));
        if (serial_ != serial) return;
        if (!FireEvents(*clip, from, time_)) return;
    }
    atStart_ = false;
    TakeTransition();
}

float Animator::LoopTime(const Clip& clip, double time, double& loops) {
    const double length = clip.length;
    if (!clip.loop || length <= 0) return clip.LocalTime(time);
    // The clip's fmod is exact: the playhead less a whole number of lengths, landing in
    // [0, length). The number kept from the last step (or one more, at a wrap) gives that same
    // difference by one exact product and one subtraction whenever the difference lands in
    // range; a product of a float length and a whole number under 2^29 is exact in a double.
    constexpr double kExactLoops = 1 << 29;
    for (int i = 0; i < 2 && loops < kExactLoops; ++i, ++loops) {
        const double within = time - loops * length;
        if (within >= 0 && within < length) return static_cast<float>(within);
    }
    const float local = clip.LocalTime(time);
    loops = time > 0 ? std::floor(time / length) : 0;
    return local;
}

void Animator::Bind() {
    bindings_.clear();
    const State* s = Current();
    if (!s || !s->clip) return;
    GameObject* self = GetGameObject();
    bindings_.resize(s->clip->tracks.size());
    callsOut_ = false;
    for (size_t i = 0; i < s->clip->tracks.size(); ++i) {
        const Track& track = s->clip->tracks[i];
        GameObject* o = track.path.empty() ? self : self->Find(track.path);
        if (!o) continue;
        Binding& b = bindings_[i];
        b.object = o;
        if (o == self) b.own = self;
        if (track.property == TrackProperty::Active) callsOut_ = true;
        if (track.property == TrackProperty::Sprite) {
            auto [c, t] = FindTarget<SpriteTarget>(*o);
            b.component = c;
            b.sprite = t;
        } else if (track.property == TrackProperty::Color ||
                   track.property == TrackProperty::Alpha) {
            auto [c, t] = FindTarget<ColorTarget>(*o);
            b.component = c;
            b.color = t;
        }
    }
}

void Animator::ApplyTracks(const Clip& clip, float t) {
    const uint32_t serial = serial_;
    const size_t n = std::min(clip.tracks.size(), bindings_.size());
    for (size_t i = 0; i < n; ++i) {
        const Track& track = clip.tracks[i];
        Binding& b = bindings_[i];
        GameObject* o = b.own ? b.own : b.object.Get();
        if (!o || track.keys.empty()) continue;
        const bool hasTarget = b.own || b.component.Get() != nullptr;
        Transform& tr = o->GetTransform();
        switch (track.property) {
            case TrackProperty::Sprite:
                if (hasTarget && b.sprite) b.sprite->SetSprite(SampleStep(track, t, b.key)->sprite);
                break;
            case TrackProperty::LocalPosition:
                tr.SetLocalPosition(Vec3(SampleLinear(track, t, b.key)));
                break;
            case TrackProperty::LocalRotation:
                tr.SetLocalEulerAngles(Vec3(SampleLinear(track, t, b.key)));
                break;
            case TrackProperty::LocalScale:
                tr.SetLocalScale(Vec3(SampleLinear(track, t, b.key)));
                break;
            case TrackProperty::Color:
                if (hasTarget && b.color) {
                    const Vec4 v = SampleLinear(track, t, b.key);
                    b.color->SetColor({v.x, v.y, v.z, v.w});
                }
                break;
            case TrackProperty::Alpha:
                if (hasTarget && b.color) {
                    Color c = b.color->GetColor();
                    c.a = SampleLinear(track, t, b.key).x;
                    b.color->SetColor(c);
                }
                break;
            case TrackProperty::Active:
                // Switching an object runs its components' steps, which may stop this animator.
                o->SetActive(SampleStep(track, t, b.key)->value.x != 0);
                if (serial_ != serial) return;
                break;
        }
    }
}

bool Animator::FireEvents(const Clip& clip, double from, double to) {
    if (clip.events.empty()) return true;
    const uint32_t serial = serial_;
    GameObject& self = *GetGameObject();
    // Fires the events in [lo, hi], or (lo, hi] when the start was covered by an earlier step.
    auto fire = [&](double lo, bool withLo, double hi) {
        for (const AnimEvent& e : clip.events) {
            if (e.time > hi) break;
            if (e.time < lo || (!withLo && e.time == lo)) continue;
            if (e.call) e.call(self);
            if (serial_ != serial) return false;
        }
        return true;
    };
    const double length = clip.length;
    if (!clip.loop || length <= 0) {
        const double end = std::max(length, 0.0);
        if (!atStart_ && from >= end) return true;
        return fire(std::min(from, end), atStart_, std::min(to, end));
    }
    double cycle = std::floor(from / length) * length;
    double lo = from - cycle;
    bool withLo = atStart_;
    for (int i = 0; i < kMaxLoopsPerStep; ++i) {
        const double hi = to - cycle;
        if (hi < length) return fire(lo, withLo, hi);
        if (!fire(lo, withLo, length)) return false;
        cycle += length;
        lo = 0;
        withLo = true;  // a new loop: its start has not been played yet
    }
    return true;
}

bool Animator::Holds(const Transition& t) {
    if (t.to < 0) return false;
    if (t.options.hasExitTime) {
        const State* s = Current();
        const double length = s->clip ? s->clip->length : 0;
        const double exit = t.options.exitTime * length;
        if (length > 0 && time_ + kTimeEpsilon < exit) {
            exitGate_ = std::min(exitGate_, exit);
            return false;
        }
    }
    for (const Condition& c : t.conditions)
        if (!Passes(c)) return false;
    return true;
}

bool Animator::Passes(const Condition& c) const {
    if (c.paramIndex < 0 || c.paramIndex >= static_cast<int>(values_.size())) return false;
    const Value& v = values_[c.paramIndex];
    switch (controller_->Parameters()[c.paramIndex].type) {
        case ParamType::Trigger:
        case ParamType::Bool:
            if (c.op == ConditionOp::IsSet) return v.b;
            if (c.op == ConditionOp::IsClear) return !v.b;
            return false;
        case ParamType::Int: {
            const float n = static_cast<float>(v.i);
            switch (c.op) {
                case ConditionOp::Equals:
                    return v.i == std::lround(c.threshold);
                case ConditionOp::NotEquals:
                    return v.i != std::lround(c.threshold);
                case ConditionOp::Greater:
                    return n > c.threshold;
                case ConditionOp::Less:
                    return n < c.threshold;
                default:
                    return false;
            }
        }
        case ParamType::Float:
            if (c.op == ConditionOp::Greater) return v.f > c.threshold;
            if (c.op == ConditionOp::Less) return v.f < c.threshold;
            return false;
    }
    return false;
}

const Transition* Animator::FirstHolding() {
    for (const Transition& t : controller_->AnyStateTransitions()) {
        if (t.to == state_ && !t.options.canTransitionToSelf) continue;
        if (Holds(t)) return &t;
    }
    for (const Transition& t : Current()->transitions)
        if (Holds(t)) return &t;
    return nullptr;
}

void Animator::TakeTransition() {
    const size_t any = controller_->AnyStateTransitions().size();
    const size_t own = Current()->transitions.size();
    // Every transition failed at the last look on a condition (unchanged since) or on an exit
    // time the playhead has still not reached, so each would fail the same way again.
    if (!recheck_ && any == checkedAny_ && own == checkedOwn_ && time_ + kTimeEpsilon < exitGate_)
        return;
    recheck_ = false;
    checkedAny_ = any;
    checkedOwn_ = own;
    exitGate_ = std::numeric_limits<double>::infinity();
    const Transition* chosen = FirstHolding();
    if (!chosen) return;
    recheck_ = true;
    auto keep = controller_;
    for (const Condition& c : chosen->conditions)  // all indices were checked by Holds
        if (keep->Parameters()[c.paramIndex].type == ParamType::Trigger)
            values_[c.paramIndex].b = false;
    const int to = chosen->to;
    if (!Leave()) return;
    if (!Enter(to, 0)) return;
    if (const State* s = Current(); s->clip) ApplyTracks(*s->clip, 0);
}

}  // namespace eng
