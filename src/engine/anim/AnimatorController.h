#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Bool, Trigger, Float };

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less };
    Mode mode = Mode::If;
    int parameterHash = 0;
    float threshold = 0.0f;
};

// A move from one state (or from any state) to another when every condition holds and, with an
// exit time, once the source state's normalized time has reached it. Triggers used by the
// conditions are consumed when the transition is taken. Over `duration` seconds the pose blends
// from where it was to the new state.
struct AnimatorTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    bool canTransitionToSelf = false;

    AnimatorTransition& If(std::string_view parameter);
    AnimatorTransition& IfNot(std::string_view parameter);
    AnimatorTransition& Greater(std::string_view parameter, float threshold);
    AnimatorTransition& Less(std::string_view parameter, float threshold);
    AnimatorTransition& ExitTime(float normalizedTime);
    AnimatorTransition& Duration(float seconds);
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    AnimationClip clip;
    float speed = 1.0f;
};

// What a curve of the controller writes to: one (path, property) pair shared by all states.
struct AnimatorBinding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Scale;
};

// The definition of an animator: parameters, states with their clips, transitions. Built once and
// shared (read-only) by every animator that uses it, also by the copies of an object.
class AnimatorController {
public:
    explicit AnimatorController(std::string controllerName = "Controller")
        : name(std::move(controllerName)) {}

    std::string name;

    void AddBool(std::string_view parameter, bool defaultValue = false);
    void AddTrigger(std::string_view parameter);
    void AddFloat(std::string_view parameter, float defaultValue = 0.0f);

    // The first state added is the default one unless SetDefaultState says otherwise.
    int AddState(std::string_view stateName, AnimationClip clip, float speed = 1.0f);
    void SetDefaultState(std::string_view stateName);
    // Transitions are tried in the order they were added, any-state ones first.
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to);
    AnimatorTransition& AddAnyStateTransition(std::string_view to);

    int FindState(std::string_view stateName) const;
    int FindParameter(int nameHash) const;
    int defaultState() const { return defaultState_; }

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    const std::vector<AnimatorBinding>& bindings() const { return bindings_; }
    // For each state, for each of its clip's curves, the index of its binding.
    const std::vector<std::vector<int>>& curveBindings() const { return curveBindings_; }

private:
    void AddParameter(std::string_view parameter, AnimatorParameterType type, float value);
    int BindingFor(const AnimationCurve& curve);

    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<AnimatorBinding> bindings_;
    std::vector<std::vector<int>> curveBindings_;
    int defaultState_ = 0;
};

}  // namespace engine
