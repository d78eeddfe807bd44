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
    const auto at = static_cast<size_t>(animator->systemSlot_);
    entries_[at] = nullptr;
    animator->systemSlot_ = -1;
    --live_;
    if (holes_ == 0 || at < firstHole_) firstHole_ = at;
    ++holes_;
}

void AnimatorSystem::Compact() {
    size_t out = firstHole_;
    for (size_t i = firstHole_; i < entries_.size(); ++i) {
        Animator* a = entries_[i];
        if (!a) continue;
        a->systemSlot_ = static_cast<int>(out);
        entries_[out++] = a;
    }
    entries_.resize(out);
    holes_ = 0;
    firstHole_ = 0;
}

void AnimatorSystem::Animate(float dt) {
    if (holes_ > 0 && holes_ * 4 >= entries_.size()) Compact();
    // An animator enabled by an event or a behaviour sits past n and starts next frame.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = entries_[i]) a->Advance(dt);
}

}  // namespace eng
