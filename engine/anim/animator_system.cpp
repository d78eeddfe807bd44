#include "engine/anim/animator_system.h"

#include "engine/anim/animator.h"
#include "engine/core/holes.h"

namespace eng {

void AnimatorSystem::Add(Animator* animator) {
    if (animator->systemSlot_ >= 0) return;
    animator->systemSlot_ = static_cast<int>(entries_.size());
    entries_.push_back(animator);
    ++live_;
}

void AnimatorSystem::Remove(Animator* animator) {
    if (animator->systemSlot_ < 0) return;
    const auto at = static_cast<size_t>(animator->systemSlot_);
    entries_[at] = nullptr;
    animator->systemSlot_ = -1;
    --live_;
    if (holes_ == 0 || at < firstHole_) firstHole_ = at;
    ++holes_;
}

void AnimatorSystem::Compact() {
    CloseHoles(
        entries_, firstHole_, [](const Animator* a) { return !a; },
        [](Animator* a, size_t at) { a->systemSlot_ = static_cast<int>(at); });
    holes_ = 0;
    firstHole_ = 0;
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
        // Only fetches: nothing is read through a pointer an earlier step may have ended.
        if (i + kFetchAnimator < n)
            if (const Animator* ahead = entries_[i + kFetchAnimator]) FetchHot(*ahead);
        if (i + kFetchTarget < n)
            if (const Animator* ahead = entries_[i + kFetchTarget])
                if (ahead->bindings_.count > 0 && ahead->bindings_.first.sprite)
                    __builtin_prefetch(ahead->bindings_.first.sprite, 1);
        if (Animator* a = entries_[i]) a->Advance(dt);
    }
}

}  // namespace eng
