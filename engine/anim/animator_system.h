#pragma once
// The world system that steps every live Animator in the animation phase. Animators join when
// enabled and leave when disabled, so the phase costs nothing for animators that are off.
//
// Most animators spend seconds on end in one clip that only shows sprite frames on their own
// object (an enemy's walk, a body lying at the end of its fall): nothing to call out, no event
// left to fire, no transition that could be taken until a parameter changes or the playhead
// reaches an exit time. Such an animator is settled:
// its playhead (time, whole loops, the last key shown) is lent to its entry in the system's
// array, and the step advances it there and hands the sprite to the target without reading
// the animator at all. Anything else that touches the animator (a parameter that changes, Play,
// a new controller, a read of the playhead, switching it off) takes the playhead back first, and
// the next step is the animator's own, after which it may settle again. Both paths give the
// same values in the same order.
#include <cstddef>
#include <vector>

#include "engine/core/world.h"

namespace eng {

class Animator;
class AnimatorController;
class SpriteTarget;

class AnimatorSystem : public WorldSystem {
  public:
    explicit AnimatorSystem(World& /*world*/) {}

    void Add(Animator* animator);
    void Remove(Animator* animator);
    size_t Count() const { return live_; }

    void Animate(float dt) override;

    // For tests: with false, every step is the animator's own (the general path the settled
    // step is held to); settled playheads are taken back.
    void SetSettledSteps(bool on);

  private:
    friend class Animator;

    // One live animator and, while it is settled, its playhead.
    struct Entry {
        Animator* animator = nullptr;  // nullptr: a hole
        bool settled = false;
        int state = -1;
        const AnimatorController* controller = nullptr;
        SpriteTarget* sprite = nullptr;  // the one track's target, on the animator's own object
        double time = 0;
        double loops = 0;
        size_t key = 0;
        // The transition look the animator last made, which holds while these do.
        double exitGate = 0;
        size_t checkedAny = 0;
        size_t checkedOwn = 0;
    };

    void Compact();
    void TakeBack(size_t slot);
    void Settle(size_t slot);
    static bool StepSettled(Entry& e, float dt);
    static void FetchHot(const Animator& animator);

    // Disabled animators leave holes, closed from the first one once they are a quarter of the
    // list (as the world's step lists do), so the advance order never changes.
    std::vector<Entry> entries_;
    size_t live_ = 0;
    size_t holes_ = 0;
    size_t firstHole_ = 0;
    bool settles_ = true;
};

}  // namespace eng
