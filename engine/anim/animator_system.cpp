#include "engine/anim/animator_system.h"

#include "engine/anim/animator.h"

namespace eng {

void AnimatorSystem::Add(Animator* animator) {
    if (animator->systemSlot_ >= 0) return;
    animator->systemSlot_ = static_cast<int>(entries_.size());
    entries_.push_back(animator);
    ++live_;
}

void AnimatorSystem::Remove(Animator* animator) {
    if (animator->systemSlot_ < 0) return;
    entries_[animator->systemSlot_] = nullptr;
    animator->systemSlot_ = -1;
    --live_;
    holes_ = true;
}

void AnimatorSystem::Compact() {
    size_t out = 0;
    for (Animator* a : entries_) {
        if (!a) continue;
        a->systemSlot_ = static_cast<int>(out);
        entries_[out++] = a;
    }
    entries_.resize(out);
    holes_ = false;
}

void AnimatorSystem::Animate(float dt) {
    if (holes_) Compact();
    // An animator enabled by an event or a behaviour sits past n and starts next frame.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = entries_[i]) a->Advance(dt);
}

}  // namespace eng
