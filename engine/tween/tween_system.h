#pragma once
// The world system that runs tweens (see tween.h for the rules). Game code uses the Tween
// functions; this header is for the engine and tests.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace eng {

enum class TweenKind { Move, Scale, Value };

struct TweenState {
    enum class Op { MoveTo, MoveToAxis, MoveBy, ScaleTo, Value };

    uint64_t id = 0;  // 0 once the tween has ended; builders compare it
    Op op = Op::Value;
    TweenKind kind = TweenKind::Value;
    Ref<GameObject> target;
    // Where the target was when the tween started, only for fetching it ahead of the step:
    // never read through, since the object may be gone (the step goes by target).
    const GameObject* fetchObject = nullptr;
    uint32_t fetchSlot = 0;  // the target's handle slot
    EaseType ease = EaseType::Linear;
    float delay = 0;
    float duration = 1;
    double elapsed = 0;  // since the tween was made, delay included
    bool fresh = true;   // made outside the tween phase and not yet shown
    bool begun = false;  // the delay is over and the start value was taken
    int axis = 0;
    Space space = Space::Self;
    Vec3 from{0};
    Vec3 to{0};
    float lastFraction = 0;  // MoveBy adds the change of the eased fraction each step
    Callback<void(float)> onUpdate;
    Callback<void()> onComplete;
};

class TweenSystem : public WorldSystem {
  public:
    explicit TweenSystem(World& /*world*/) {}

    // A new tween of op on the target with its kind's defaults; replaces the running tween of
    // the same kind on the same object.
    TweenState& Start(GameObject& target, TweenState::Op op);
    void Stop(const GameObject* target);
    int Count(const GameObject* target) const;
    size_t Live() const;

    void AfterUpdate(float dt) override;

  private:
    // Returns false when the tween ended in this step.
    bool Step(TweenState& tween, GameObject& target, float dt);
    void Begin(TweenState& tween, GameObject& target);
    float Apply(TweenState& tween, GameObject& target, float eased);
    void End(TweenState& tween);
    void Sweep();
    void FetchAhead(size_t i, size_t n) const;
    // The running tween of a kind on the target, or nullptr.
    TweenState* Running(const GameObject& target, TweenKind kind) const;
    TweenState*& Latest(const GameObject& target, TweenKind kind);

    // Heap states keep their address while callbacks start more tweens; ended ones are kept in
    // spare_ for reuse, so a steady game allocates no tween state.
    std::vector<std::unique_ptr<TweenState>> tweens_;
    std::vector<std::unique_ptr<TweenState>> spare_;
    // The latest tween started of each kind on each object, by the object's handle slot. A
    // start ends the running tween of its kind on its object, so at most one of each runs, and
    // it is this latest one whenever that is still running on the same object: a start, stop
    // or count looks at three entries instead of every tween.
    std::vector<std::array<TweenState*, 3>> latest_;
    uint64_t nextId_ = 1;
    bool stepping_ = false;
    bool ended_ = false;  // some entry of tweens_ has ended and waits for Sweep
};

}  // namespace eng
