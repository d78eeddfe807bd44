#pragma once
// The Animator component: plays an AnimatorController on its object.
//
// Timing rules:
// - It advances in the animation phase of the frame (after Update, the delayed calls and the
//   tweens, before LateUpdate) by the scaled frame time times the state's speed, only while it
//   is enabled on an object active in the hierarchy.
// - Each step: the playhead moves, the clip's tracks are applied at the new time, the events
//   the playhead crossed fire in time order (an event at 0 fires in the state's first step;
//   a looping clip fires every event once per loop, one at its end before one at its start),
//   then the first transition that holds is taken: any-state transitions first, then the
//   state's own, in the order they were added. At most one transition per step; the new state
//   starts at time 0 with its tracks applied at once, and its events fire from the next step.
//   An event at the very end of a clip therefore fires before an exit-time transition leaves.
// - A transition uses up the triggers its conditions name. A trigger nobody uses stays set.
// - Each time it is enabled (activation of its object, SetEnabled) it restarts at the entry
//   state; pooled objects rely on this. Parameters go back to their defaults when it is
//   disabled, so values set while it is off (or by a parent's OnEnable just before it wakes)
//   are seen by its first step.
// - Leaving a state, by a transition or by Play, tells the state's behaviours; disabling the
//   animator does not.
// - Setting or reading a parameter the controller does not have, or of another type, does
//   nothing (reads give the zero value). Play with an unknown state name is logged.
// - A track writes its property on every step of its state; properties no track of the
//   current state names keep what they were last given.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_target.h"
#include "engine/anim/controller.h"
#include "engine/core/component.h"

namespace eng {

class AnimatorSystem;

class Animator : public Component {
  public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    bool GetBool(std::string_view name) const;  // also reads a trigger
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;

    // Jumps to a state at a normalized time (0 = its start), leaving the current one. While
    // the animator is off this only lasts until it is enabled again, at the entry state.
    void Play(std::string_view state, float normalizedTime = 0);
    // The state playing, or the empty text when there is none.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    // Time in the state over its clip's length; past 1 when a looping clip has gone round.
    float NormalizedTime() const;

    void OnEnable();
    void OnDisable();

    // One step of dt scaled seconds; called by the animator system.
    void Advance(float dt);

  private:
    friend class AnimatorSystem;

    struct Value {
        bool b = false;
        int i = 0;
        float f = 0;
    };
    struct Binding {
        Ref<GameObject> object;
        Ref<Component> component;  // the sprite or colour target on object
        SpriteTarget* sprite = nullptr;
        ColorTarget* color = nullptr;
        size_t key = 0;  // where the track's last sample landed (SampleStep's hint)
        // Set when the track is on the animator's own object: it, and every component on it,
        // lives as long as the animator, so neither handle needs looking up.
        GameObject* own = nullptr;
    };
    // The bindings of the current state's tracks, by track. The first is kept in the animator
    // itself: most clips have one track, and a step then reads no other block of memory.
    struct Bindings {
        size_t count = 0;
        Binding first;
        std::vector<Binding> rest;

        size_t size() const { return count; }
        Binding& operator[](size_t i) { return i == 0 ? first : rest[i - 1]; }
        void clear() {
            first = {};
            rest.clear();
            count = 0;
        }
        void resize(size_t n) {
            clear();
            if (n > 1) rest.resize(n - 1);
            count = n;
        }
    };

    template <class T>
    void Store(T& field, T value);
    // While the system's entry holds the playhead (a settled animator), brings it back here;
    // every change or read of the playhead outside the system's step comes through here first.
    void TakeBack();
    double Playhead() const;
    // The time within a looping clip for a playhead of time seconds, with loops the whole
    // lengths it held at the last step (updated); any other clip's own LocalTime.
    static float LoopTime(const Clip& clip, double time, double& loops);
    Value* Param(std::string_view name, ParamType type);
    const Value* Param(std::string_view name, ParamType type) const;
    void ResetParameters();
    const State* Current() const;

    bool Leave();
    bool Enter(int state, double time);
    void Bind();
    void ApplyTracks(const Clip& clip, float localTime);
    bool FireEvents(const Clip& clip, double from, double to);
    void TakeTransition();
    const Transition* FirstHolding();
    bool Holds(const Transition& t);
    bool Passes(const Condition& c) const;

    // What a step reads comes first and close together, so it spans few cache lines.
    std::shared_ptr<const AnimatorController> controller_;
    int state_ = -1;
    // Moves on whenever the state is left or the animator stops, so a step interrupted by a
    // callback (an event that deactivates the object, a behaviour that calls Play) stops.
    uint32_t serial_ = 0;
    double time_ = 0;   // seconds played in the state, speed included
    double loops_ = 0;  // whole lengths of a looping clip in time_ at the last step
    // A look at the transitions that took none holds until something it read changes: a
    // parameter, the state, the transition lists, or the playhead reaching the nearest exit
    // time that held one back. Most animators play one looping state for seconds on end.
    double exitGate_ = 0;    // the smallest exit time (in seconds) that held a transition back
    size_t checkedAny_ = 0;  // sizes of the transition lists at the last look
    size_t checkedOwn_ = 0;
    bool recheck_ = true;
    bool atStart_ = true;    // the state has not stepped yet: events at 0 are still due
    bool callsOut_ = false;  // the bound tracks include an active flag, which runs callbacks
    int systemSlot_ = -1;
    bool lent_ = false;  // the playhead is in the system's entry (systemSlot_)
    AnimatorSystem* system_ = nullptr;
    Bindings bindings_;
    std::vector<Value> values_;
};

}  // namespace eng
