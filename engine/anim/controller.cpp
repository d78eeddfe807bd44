/*
 * Assembles an animator's state machine from parameters, states, behaviours and transitions. Names
 * are resolved to list indices as each transition is added, so the states and parameters it names
 * must be added first. A name that is unknown or already taken is logged, and the calls return the
 * controller either way so they can be chained.
 */
#include "engine/anim/controller.h"

#include "engine/log/log.h"

namespace eng {

AnimatorController& AnimatorController::AddParameter(std::string name, ParamType type,
                                                     float defaultValue) {
    // The first definition stays as it is. Lookups return the first match, so a second entry of
    // the same name could not be found.
    if (FindParameter(name) >= 0) {
        LogError("Animator controller: parameter " + name + " added twice");
        return *this;
    }
    parameters_.push_back({std::move(name), type, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    return AddParameter(std::move(name), ParamType::Trigger, 0);
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    return AddParameter(std::move(name), ParamType::Bool, defaultValue ? 1.0f : 0.0f);
}

AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
    return AddParameter(std::move(name), ParamType::Int, static_cast<float>(defaultValue));
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    return AddParameter(std::move(name), ParamType::Float, defaultValue);
}

AnimatorController& AnimatorController::AddState(std::string name, std::shared_ptr<const Clip> clip,
                                                 float speed) {
    if (FindState(name) >= 0) {
        LogError("Animator controller: state " + name + " added twice");
        return *this;
    }
    State s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    // A negative or NaN speed becomes 0 too, so playheads never run backwards; -1 is stored as 0.
    s.speed = speed > 0 ? speed : 0;
    states_.push_back(std::move(s));
    return *this;
}

AnimatorController& AnimatorController::AddBehaviour(std::string_view state,
                                                     std::shared_ptr<StateBehaviour> behaviour) {
    const int i = FindState(state);
    if (i < 0) {
        LogError("Animator controller: no state " + std::string(state) + " for a behaviour");
        return *this;
    }
    states_[i].behaviours.push_back(std::move(behaviour));
    return *this;
}

// An unknown name leaves the entry state as it was.
AnimatorController& AnimatorController::SetEntry(std::string_view state) {
    const int i = FindState(state);
    if (i < 0) {
        LogError("Animator controller: no entry state " + std::string(state));
        return *this;
    }
    entry_ = i;
    return *this;
}

// Only a missing target state makes this fail. A condition with an unknown parameter is logged but
// stays in the transition with paramIndex -1, so code that tests conditions must check the index
// before using it.
bool AnimatorController::Resolve(Transition& t, std::string_view to) {
    t.to = FindState(to);
    if (t.to < 0) {
        LogError("Animator controller: no state " + std::string(to) + " to go to");
        return false;
    }
    for (Condition& c : t.conditions) {
        c.paramIndex = FindParameter(c.param);
        if (c.paramIndex < 0) LogError("Animator controller: no parameter " + c.param);
    }
    return true;
}

AnimatorController& AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                                      std::vector<Condition> conditions,
                                                      TransitionOptions options) {
    // States are held by index rather than by pointer, so the transition stays valid when adding
    // more states moves the list in memory. The source is checked before it is used to index
    // states_.
    Transition t{FindState(from), 0, std::move(conditions), options};
    if (t.from < 0) {
        LogError("Animator controller: no state " + std::string(from) + " to leave");
        return *this;
    }
    if (Resolve(t, to)) states_[t.from].transitions.push_back(std::move(t));
    return *this;
}

AnimatorController& AnimatorController::AddAnyStateTransition(std::string_view to,
                                                              std::vector<Condition> conditions,
                                                              TransitionOptions options) {
    // There is no source state to look up, so only the target can reject it. It goes to a list of
    // its own, apart from the transitions each state holds.
    Transition t{Transition::kAnyState, 0, std::move(conditions), options};
    if (Resolve(t, to)) anyState_.push_back(std::move(t));
    return *this;
}

// Compares names exactly, one by one, and gives -1 when none matches. States are only appended
// here, so an index once given keeps naming the same state.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace eng
