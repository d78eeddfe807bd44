#pragma once
// The world system that steps every live Animator in the animation phase. Animators join when
// enabled and leave when disabled, so the phase costs nothing for animators that are off.
#include <vector>

#include "engine/core/world.h"

namespace eng {

class Animator;

class AnimatorSystem : public WorldSystem {
  public:
    explicit AnimatorSystem(World& /*world*/) {}

    void Add(Animator* animator);
    void Remove(Animator* animator);
    size_t Count() const { return live_; }

    void Animate(float dt) override;

  private:
    void Compact();
    static void FetchHot(const Animator& animator);

    // Disabled animators leave holes, closed from the first one once they are a quarter of the
    // list (as the world's step lists do), so the advance order never changes.
    std::vector<Animator*> entries_;
    size_t live_ = 0;
    size_t holes_ = 0;
    size_t firstHole_ = 0;
};

}  // namespace eng
