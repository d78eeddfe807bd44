#pragma once
// The world system that runs tweens (see tween.h for the rules). Game code uses the Tween
// functions; this header is for the engine and tests.
#include <array>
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
    uint32_t fetchSlot = 0;  // the target's handle slot, which keys latest_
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
    // the same kind on the same object. Returns its place, which At reads until the next step.
    uint32_t Start(GameObject& target, TweenState::Op op);
    TweenState* At(uint32_t place);
    // The running tween made with this id, looked for at place first; nullptr once it ended.
    TweenState* Find(uint32_t place, uint64_t id);
    void Stop(const GameObject* target);
    int Count(const GameObject* target) const;
    size_t Live() const;

    void AfterUpdate(float dt) override;

  private:
    // Returns false when the tween ended in this step.
    bool Step(TweenState& tween, GameObject& target, float dt);
    void End(TweenState& tween);
    void Sweep();
    void TakeBorn();
    void FetchAhead(size_t i, size_t n) const;
    // The running tween of a kind on the target, or nullptr.
    TweenState* Running(const GameObject& target, TweenKind kind);
    const TweenState* Running(const GameObject& target, TweenKind kind) const;
    uint32_t& Latest(const GameObject& target, TweenKind kind);

    // Every tween, by value, in the order they were made: the phase walks them in that order
    // through one block of memory. Tweens made by callbacks of the phase wait in born_ (so the
    // array never moves under a running step) and join its end after the phase, in the order
    // made, as they would have stood. Ended ones are holes, closed over once they are a quarter
    // of the array, which keeps its room, so a steady game allocates nothing for them.
    std::vector<TweenState> tweens_;
    std::vector<TweenState> born_;
    // A tween's place: its index in tweens_ plus one, or in born_ plus one with kBorn set.
    static constexpr uint32_t kBorn = 0x80000000u;
    // The latest tween started of each kind on each object, by the object's handle slot, as its
    // place (0: none). A start ends the running tween of its kind on its object, so at most one
    // of each runs, and it is this latest one whenever that is still running on the same
    // object: a start, stop or count looks at three entries instead of every tween.
    std::vector<std::array<uint32_t, 3>> latest_;
    uint64_t nextId_ = 1;
    bool stepping_ = false;
    const TweenState* calling_ = nullptr;  // the tween whose OnUpdate is running
    size_t ended_ = 0;                     // entries of tweens_ that have ended and wait for Sweep
    size_t firstEnded_ = 0;                // while some have: every tween before it runs
};

}  // namespace eng
