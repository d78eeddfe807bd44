#pragma once
// Tweens: a move, scale or value that runs over time on one scene object.
//
//   Tween::MoveTo(enemy, dest).Delay(0.04f).Duration(0.4f).Ease(EaseType::OutSine)
//       .OnUpdate(this, &SCR_Enemy::UpdateSlide);
//   Tween::Value(gameObject, 1, 0, this, &SCR_AutoFade::UpdateAlpha)
//       .Duration(0.2f).OnComplete(this, &SCR_AutoFade::Complete);
//
// A tween starts when it is made; the builder only sets its options, in the same statement.
// Rules every tween follows:
// - Defaults: duration 1 s, no delay; a value tween runs linearly, every other tween uses
//   exponential ease-out.
// - Timing: it advances in the tween phase of the frame (after Update and the delayed calls) by
//   the scaled frame time. In the frame it is made it shows its start (progress 0), so a tween
//   of duration d made in frame N lands in the frame where the clock has moved d past frame N,
//   as a delayed call of the same length would run. Duration 0 lands in the frame it is made.
// - It advances only while its object is active in the hierarchy: an inactive object's tweens
//   wait, paused, and go on when it is active again.
// - It dies with its object: once the object is destroyed (from the Destroy call on) the tween
//   is dropped, and neither of its callbacks runs again.
// - Kinds are move (MoveTo, MoveToAxis, MoveBy), scale (ScaleFrom, ScaleTo) and value. A new
//   tween of a kind on an object replaces the running tween of that kind on the same object;
//   the replaced one is dropped without its completion callback.
// - Callbacks: OnUpdate runs on every step from the end of the delay, with the current value
//   of a value tween, or the eased fraction (0 to 1) of a move or scale tween. OnComplete runs
//   once, after the last step. The member-function forms hold the component by a Ref and skip
//   the call once it is destroyed. They, and small lambdas, are kept without the heap
//   (callback.h), so a game that starts tweens all the time allocates nothing for them.
#include <string_view>

#include "engine/core/callback.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace eng {

class GameObject;
class TweenSystem;
struct TweenState;

// Options of a tween just made; every setter returns the builder for chaining.
class TweenBuilder {
  public:
    TweenBuilder() = default;
    TweenBuilder(TweenSystem* system, uint32_t place, uint64_t id)
        : system_(system), place_(place), id_(id) {}

    TweenBuilder& Duration(float seconds);
    TweenBuilder& Delay(float seconds);
    TweenBuilder& Ease(EaseType ease);
    // An easing by name (see EaseFromName); an unknown name is logged and the default kept.
    TweenBuilder& Ease(std::string_view name);
    TweenBuilder& OnUpdate(Callback<void(float)> onUpdate);
    TweenBuilder& OnComplete(Callback<void()> onComplete);

    template <class T>
    TweenBuilder& OnUpdate(T* component, void (T::*method)(float)) {
        return OnUpdate([ref = Ref<T>(component), method](float v) {
            if (T* c = ref.Get()) (c->*method)(v);
        });
    }
    template <class T>
    TweenBuilder& OnUpdate(T* component, void (T::*method)()) {
        return OnUpdate([ref = Ref<T>(component), method](float) {
            if (T* c = ref.Get()) (c->*method)();
        });
    }
    template <class T>
    TweenBuilder& OnComplete(T* component, void (T::*method)()) {
        return OnComplete([ref = Ref<T>(component), method] {
            if (T* c = ref.Get()) (c->*method)();
        });
    }

    // False for a builder of nothing (a null object) or one whose tween has ended.
    bool Running() const;

  private:
    TweenState* Live() const;
    TweenSystem* system_ = nullptr;
    uint32_t place_ = 0;  // where the tween was made in the system (it may move since)
    uint64_t id_ = 0;
};

enum class Space { Self, World };

class Tween {
  public:
    // Moves the object's world position to target.
    static TweenBuilder MoveTo(GameObject* object, const Vec3& target);
    // Moves one world axis (0 = x, 1 = y, 2 = z) to value; the other two are left alone, so
    // other code may move them meanwhile.
    static TweenBuilder MoveToAxis(GameObject* object, int axis, float value);
    // Moves by delta, in the object's own axes (Space::Self) or the world's. The move is added
    // step by step, so it combines with other movement of the object.
    static TweenBuilder MoveBy(GameObject* object, const Vec3& delta, Space space = Space::Self);
    // Sets the local scale to from at once, then tweens it back to the scale it had.
    static TweenBuilder ScaleFrom(GameObject* object, const Vec3& from);
    static TweenBuilder ScaleTo(GameObject* object, const Vec3& to);
    // Tweens a number from from to to, handing each step's value to onUpdate.
    static TweenBuilder Value(GameObject* object, float from, float to,
                              Callback<void(float)> onUpdate);
    template <class T>
    static TweenBuilder Value(GameObject* object, float from, float to, T* component,
                              void (T::*method)(float)) {
        return Value(object, from, to, nullptr).OnUpdate(component, method);
    }

    // Drops every tween of the object, without their completion callbacks.
    static void Stop(GameObject* object);
    // How many tweens of the object are running (or waiting for their delay).
    static int Count(const GameObject* object);
};

}  // namespace eng
