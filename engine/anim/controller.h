#pragma once
// An animation controller: parameters, states that play clips, and the transitions between
// them. Plain data, built once in code and shared by every animator that uses it.
//
//   auto gun = std::make_shared<AnimatorController>();
//   gun->AddTrigger("Fire").AddTrigger("FlyToPlayer")
//      .AddState("Parked", nullptr).AddState("FlyIn", flyIn).AddState("Idle", idle)
//      .AddState("Recoil", recoil)
//      .AddTransition("Parked", "FlyIn", {Condition::Trigger("FlyToPlayer")})
//      .AddTransition("FlyIn", "Idle", {}, {.hasExitTime = true})
//      .AddTransition("Idle", "Recoil", {Condition::Trigger("Fire")})
//      .AddTransition("Recoil", "Recoil", {Condition::Trigger("Fire")})
//      .AddTransition("Recoil", "Idle", {}, {.hasExitTime = true});
//
// The first state added is the entry state unless SetEntry names another. Names are resolved
// when a transition is added, so parameters and both states must exist by then; a name that
// does not is logged, and the transition (or the condition) never passes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"

namespace eng {

class Animator;

enum class ParamType { Trigger, Bool, Int, Float };

struct Parameter {
    std::string name;
    ParamType type = ParamType::Trigger;
    float defaultValue = 0;  // bool: 0 or 1; int: a whole number
};

enum class ConditionOp { IsSet, IsClear, Equals, NotEquals, Greater, Less };

struct Condition {
    std::string param;
    ConditionOp op = ConditionOp::IsSet;
    float threshold = 0;
    int paramIndex = -1;  // filled in by the controller

    static Condition Trigger(std::string name) { return {std::move(name), ConditionOp::IsSet}; }
    static Condition Bool(std::string name, bool value) {
        return {std::move(name), value ? ConditionOp::IsSet : ConditionOp::IsClear};
    }
    static Condition IntEquals(std::string name, int v) {
        return Int(name, ConditionOp::Equals, v);
    }
    static Condition IntNotEquals(std::string name, int v) {
        return Int(name, ConditionOp::NotEquals, v);
    }
    static Condition IntGreater(std::string name, int v) {
        return Int(name, ConditionOp::Greater, v);
    }
    static Condition IntLess(std::string name, int v) { return Int(name, ConditionOp::Less, v); }
    static Condition FloatGreater(std::string name, float v) {
        return {std::move(name), ConditionOp::Greater, v};
    }
    static Condition FloatLess(std::string name, float v) {
        return {std::move(name), ConditionOp::Less, v};
    }

  private:
    static Condition Int(std::string& name, ConditionOp op, int v) {
        return {std::move(name), op, static_cast<float>(v)};
    }
};

struct TransitionOptions {
    // Waits until the state's normalized time reaches exitTime (1 = the end of the clip), and
    // then needs the conditions too.
    bool hasExitTime = false;
    float exitTime = 1;
    // Any-state transitions only: whether one may restart the state it leads to.
    bool canTransitionToSelf = false;
};

struct Transition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<Condition> conditions;  // all must hold
    TransitionOptions options;
};

// Told when an animator enters or leaves the state that carries it. One instance serves every
// animator of the controller, so keep per-object state on the object, not here.
class StateBehaviour {
  public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/) {}
    virtual void OnStateExit(Animator& /*animator*/) {}
};

struct State {
    std::string name;
    std::shared_ptr<const Clip> clip;  // none: an empty state, whose exit time passes at once
    float speed = 1;                   // playback rate, 0 or more
    std::vector<std::shared_ptr<StateBehaviour>> behaviours;
    std::vector<Transition> transitions;  // checked in the order they were added
};

class AnimatorController {
  public:
    AnimatorController& AddTrigger(std::string name);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddInt(std::string name, int defaultValue = 0);
    AnimatorController& AddFloat(std::string name, float defaultValue = 0);

    AnimatorController& AddState(std::string name, std::shared_ptr<const Clip> clip,
                                 float speed = 1);
    AnimatorController& AddBehaviour(std::string_view state,
                                     std::shared_ptr<StateBehaviour> behaviour);
    AnimatorController& SetEntry(std::string_view state);

    AnimatorController& AddTransition(std::string_view from, std::string_view to,
                                      std::vector<Condition> conditions,
                                      TransitionOptions options = {});
    // Checked before the current state's own transitions, from whatever state is playing.
    AnimatorController& AddAnyStateTransition(std::string_view to,
                                              std::vector<Condition> conditions,
                                              TransitionOptions options = {});

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    const std::vector<Parameter>& Parameters() const { return parameters_; }
    const std::vector<State>& States() const { return states_; }
    const std::vector<Transition>& AnyStateTransitions() const { return anyState_; }
    int Entry() const { return entry_; }

  private:
    AnimatorController& AddParameter(std::string name, ParamType type, float defaultValue);
    bool Resolve(Transition& t, std::string_view to);

    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> anyState_;
    int entry_ = 0;
};

}  // namespace eng
