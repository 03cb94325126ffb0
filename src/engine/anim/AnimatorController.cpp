/*
 * Builds the definition that animators play: parameters, states with their clips, and transitions
 * between them. States must exist before SetDefaultState or a transition can name them, because
 * names are resolved to indices at the call and the indices are what is stored. Parameters are
 * matched by name hash, states by name. Adding a state also maps its clip's curves onto a binding
 * list shared by all states. The transition setters return the transition itself, so conditions
 * and timing can be chained onto the call that adds it.
 */
#include "engine/anim/AnimatorController.h"

#include <cassert>

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"

namespace engine {

// Stores only the hash, with no check that the parameter exists. Conditions accumulate:
// If("A").IfNot("B") needs both to hold.
AnimatorTransition& AnimatorTransition::If(std::string_view parameter) {
    conditions.push_back({AnimatorCondition::Mode::If, Animator::StringToHash(parameter), 0.0f});
    return *this;
}

AnimatorTransition& AnimatorTransition::IfNot(std::string_view parameter) {
    conditions.push_back({AnimatorCondition::Mode::IfNot, Animator::StringToHash(parameter), 0.0f});
    return *this;
}

AnimatorTransition& AnimatorTransition::Greater(std::string_view parameter, float threshold) {
    conditions.push_back(
        {AnimatorCondition::Mode::Greater, Animator::StringToHash(parameter), threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::Less(std::string_view parameter, float threshold) {
    conditions.push_back(
        {AnimatorCondition::Mode::Less, Animator::StringToHash(parameter), threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

// Negative values and NaN fail the comparison and become 0, a switch without a blend.
AnimatorTransition& AnimatorTransition::Duration(float seconds) {
    duration = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

// The first definition wins: AddBool("Show") followed by AddTrigger("Show") logs a warning and
// leaves a Bool with its original default.
void AnimatorController::AddParameter(std::string_view parameter, AnimatorParameterType type,
                                      float value) {
    const int hash = Animator::StringToHash(parameter);
    if (FindParameter(hash) >= 0) {
        Log::Warning("Animator controller \"" + name + "\": parameter \"" + std::string(parameter) +
                     "\" added twice");
        return;
    }
    parameters_.push_back({std::string(parameter), hash, type, value});
}

void AnimatorController::AddBool(std::string_view parameter, bool defaultValue) {
    AddParameter(parameter, AnimatorParameterType::Bool, defaultValue ? 1.0f : 0.0f);
}

void AnimatorController::AddTrigger(std::string_view parameter) {
    AddParameter(parameter, AnimatorParameterType::Trigger, 0.0f);
}

void AnimatorController::AddFloat(std::string_view parameter, float defaultValue) {
    AddParameter(parameter, AnimatorParameterType::Float, defaultValue);
}

// Linear search for the (path, property) pair, appending it when new. If two states both scale
// "Window", the first creates binding 0 and the second gets 0 again; an alpha curve on "Window"
// then gets 1. Indices stay valid because bindings are only appended.
int AnimatorController::BindingFor(const AnimationCurve& curve) {
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        if (bindings_[i].path == curve.path && bindings_[i].property == curve.property) {
            return static_cast<int>(i);
        }
    }
    bindings_.push_back({curve.path, curve.property});
    return static_cast<int>(bindings_.size() - 1);
}

int AnimatorController::AddState(std::string_view stateName, AnimationClip clip, float speed) {
    assert(FindState(stateName) < 0 && "state names are unique within a controller");
    std::vector<int> curveToBinding;
    // Read the curves before the clip is moved into the state below.
    for (const AnimationCurve& c : clip.curves) {
        curveToBinding.push_back(BindingFor(c));
    }
    // Grows in step with states_, so one state index serves both vectors.
    curveBindings_.push_back(std::move(curveToBinding));
    states_.push_back(
        {std::string(stateName), Animator::StringToHash(stateName), std::move(clip), speed});
    return static_cast<int>(states_.size() - 1);
}

// With asserts compiled out, an unknown name keeps the previous default.
void AnimatorController::SetDefaultState(std::string_view stateName) {
    const int index = FindState(stateName);
    assert(index >= 0 && "the default state must exist");
    if (index >= 0) {
        defaultState_ = index;
    }
}

// The returned reference points into transitions_, so finish configuring it before adding another
// transition, which may move the elements. With asserts compiled out, an unknown name resolves to
// state 0.
AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
    const int f = FindState(from);
    const int t = FindState(to);
    assert(f >= 0 && t >= 0 && "transitions join existing states");
    AnimatorTransition transition;
    transition.from = f < 0 ? 0 : f;
    transition.to = t < 0 ? 0 : t;
    transitions_.push_back(std::move(transition));
    return transitions_.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view to) {
    const int t = FindState(to);
    assert(t >= 0 && "transitions join existing states");
    AnimatorTransition transition;
    transition.from = -1;
    transition.to = t < 0 ? 0 : t;
    // Any-state transitions are tried before the others.
    auto firstOwn = transitions_.begin();
    // Stops after the last any-state entry, which keeps those in the order added: with [any to 2,
    // 0 to 1], adding any to 3 gives [any to 2, any to 3, 0 to 1].
    while (firstOwn != transitions_.end() && firstOwn->from == -1) {
        ++firstOwn;
    }
    return *transitions_.insert(firstOwn, std::move(transition));
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns the index into parameters_, or -1 when no parameter has this hash.
int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].nameHash == nameHash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace engine
