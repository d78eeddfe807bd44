#include "engine/anim/animator_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/holes.h"

namespace eng {

void AnimatorSystem::Add(Animator* animator) {
    if (animator->systemSlot_ >= 0) return;
    animator->systemSlot_ = static_cast<int>(entries_.size());
    animator->system_ = this;
    Entry e;
    e.animator = animator;
    entries_.push_back(e);
    ++live_;
}

void AnimatorSystem::Remove(Animator* animator) {
    if (animator->systemSlot_ < 0) return;
    const auto at = static_cast<size_t>(animator->systemSlot_);
    TakeBack(at);
    entries_[at].animator = nullptr;
    animator->systemSlot_ = -1;
    --live_;
    if (holes_ == 0 || at < firstHole_) firstHole_ = at;
    ++holes_;
}

void AnimatorSystem::Compact() {
    CloseHoles(
        entries_, firstHole_, [](const Entry& e) { return !e.animator; },
        [](Entry& e, size_t at) { e.animator->systemSlot_ = static_cast<int>(at); });
    holes_ = 0;
    firstHole_ = 0;
}

void AnimatorSystem::SetSettledSteps(bool on) {
    settles_ = on;
    if (on) return;
    for (size_t i = 0; i < entries_.size(); ++i)
        TakeBack(i);
}

void AnimatorSystem::TakeBack(size_t slot) {
    Entry& e = entries_[slot];
    if (!e.settled) return;
    e.settled = false;
    Animator& a = *e.animator;
    a.lent_ = false;
    a.time_ = e.time;
    a.loops_ = e.loops;
    a.bindings_.first.key = e.key;
}

namespace {

// Whether a step from a playhead at from can fire none of the clip's events (its first step has
// been taken): it has none, or it does not loop and from is past its end.
bool FiresNothing(const Clip& clip, double from) {
    if (clip.events.empty()) return true;
    if (clip.loop && clip.length > 0) return false;
    return from >= std::max(static_cast<double>(clip.length), 0.0);
}

}  // namespace

// An animator settles after a step of its own that left it playing a clip of one sprite track on
// its own object, with no event left to fire and nothing pending for its transitions: exactly
// the steps StepSettled repeats. An enemy walking and a body lying at the end of its fall are.
void AnimatorSystem::Settle(size_t slot) {
    Entry& e = entries_[slot];
    Animator& a = *e.animator;
    const State* s = a.Current();
    if (!s || !s->clip || a.callsOut_ || a.atStart_ || a.recheck_ || !(s->speed >= 0)) return;
    const Clip& clip = *s->clip;
    if (clip.tracks.size() != 1 || !FiresNothing(clip, a.time_)) return;
    const Track& track = clip.tracks[0];
    const Animator::Binding& b = a.bindings_.first;
    if (a.bindings_.count != 1 || track.property != TrackProperty::Sprite || track.keys.empty() ||
        !b.own || !b.sprite)
        return;
    if (a.checkedAny_ != a.controller_->AnyStateTransitions().size() ||
        a.checkedOwn_ != s->transitions.size())
        return;
    e.settled = true;
    e.state = a.state_;
    e.controller = a.controller_.get();
    e.sprite = b.sprite;
    e.time = a.time_;
    e.loops = a.loops_;
    e.key = b.key;
    e.exitGate = a.exitGate_;
    e.checkedAny = a.checkedAny_;
    e.checkedOwn = a.checkedOwn_;
    a.lent_ = true;
}

// The animator's own step for a settled one: the playhead moves by the state's speed, the one
// sprite track shows its frame at the new time, no event is due, and the look at the
// transitions is skipped as the animator would skip it. False (nothing changed) when the look
// would not be skipped: the animator then takes the step itself.
bool AnimatorSystem::StepSettled(Entry& e, float dt) {
    constexpr double kTimeEpsilon = 1e-6;  // as the animator's own exit-time test
    const State& s = e.controller->States()[static_cast<size_t>(e.state)];
    const double time = e.time + static_cast<double>(dt) * s.speed;
    if (!(time + kTimeEpsilon < e.exitGate) ||
        e.checkedAny != e.controller->AnyStateTransitions().size() ||
        e.checkedOwn != s.transitions.size())
        return false;
    const Clip& clip = *s.clip;
    if (!FiresNothing(clip, e.time)) return false;
    e.time = time;
    const float local = Animator::LoopTime(clip, time, e.loops);
    e.sprite->SetSprite(SampleStep(clip.tracks[0], local, e.key)->sprite);
    return true;
}

namespace {

// How far ahead of the step the animators, and then their sprite targets, are fetched: a step
// is short, and most of its time was waiting for those two objects to come in from memory.
constexpr size_t kFetchAnimator = 8;
constexpr size_t kFetchTarget = 4;

}  // namespace

// The lines a step reads: the animator's own fields from the controller to the first binding
// (a step reads nothing of the component's common part).
void AnimatorSystem::FetchHot(const Animator& a) {
    const char* from = reinterpret_cast<const char*>(&a.controller_);
    const char* to = reinterpret_cast<const char*>(&a.bindings_.first + 1);
    for (const char* at = from; at < to; at += 64)
        __builtin_prefetch(at);
    __builtin_prefetch(to - 1);
}

void AnimatorSystem::Animate(float dt) {
    if (holes_ > 0 && holes_ * 4 >= entries_.size()) Compact();
    // An animator enabled by an event or a behaviour sits past n and starts next frame.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        // Only fetches: nothing is read through a pointer an earlier step may have ended. A
        // settled entry needs only its target; another, its animator and then its target.
        if (i + kFetchAnimator < n) {
            const Entry& ahead = entries_[i + kFetchAnimator];
            if (ahead.animator && !ahead.settled) FetchHot(*ahead.animator);
        }
        if (i + kFetchTarget < n) {
            const Entry& ahead = entries_[i + kFetchTarget];
            if (ahead.settled) {
                __builtin_prefetch(ahead.sprite, 1);
            } else if (const Animator* a = ahead.animator) {
                if (a->bindings_.count > 0 && a->bindings_.first.sprite)
                    __builtin_prefetch(a->bindings_.first.sprite, 1);
            }
        }
        Entry& e = entries_[i];
        if (!e.animator) continue;
        if (e.settled && StepSettled(e, dt)) continue;
        // The animator's own step; its callbacks may add animators (so entries_ may move) or
        // switch this one off (leaving a hole).
        e.animator->Advance(dt);
        if (settles_ && entries_[i].animator) Settle(i);
    }
}

}  // namespace eng
