#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectHandle.h"

namespace engine {

class AnimatorController;

struct AnimatorStateInfo {
    int shortNameHash = 0;
    // Time in the state over the clip's length: 1 at the end of one run, above 1 after it
    // (non-looping clips hold their last pose); 0 for a clip without length.
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;
    bool IsName(std::string_view stateName) const;
};

// Plays a controller's states on its object and the objects below it. Parameters are set at any
// time; the animator takes transitions, advances the state time and writes the pose once per
// frame, after every Update (in LateUpdate), on game time or on unscaled time.
//
// Events go to every component of the animator's object that implements
// IAnimationEventReceiver, in component order.
//
// Poses: a state writes the properties its clip animates and puts back the values the other
// bound properties had when the animator first bound them. Once a non-looping state has played
// out (and no transition runs) the animator stops writing, so code may change those properties
// again. Deactivating the object puts every bound property back and forgets the state and the
// parameters: the next activation starts from the default state.
class Animator : public ComponentOf<Animator> {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    std::shared_ptr<const AnimatorController> runtimeAnimatorController;
    UpdateMode updateMode = UpdateMode::Normal;
    float speed = 1.0f;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller)
        : runtimeAnimatorController(std::move(controller)) {}

    static int StringToHash(std::string_view name);

    // Unknown parameters are logged and ignored.
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;

    // Jumps to a state at a normalized time, with no transition.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);

    // True while a transition runs or the current state has not played out (a looping state
    // with a length always counts).
    bool IsAnimating() const;
    bool IsInTransition(int layer = 0) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // The state a running transition goes to (or the current one).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;

    // Advances by `seconds` now, as a frame would (tests, tools). Events and transitions happen
    // as they would in a frame.
    void Advance(float seconds);
    // Finds the bound objects again (after the tree below changed).
    void Rebind();

protected:
    void OnEnable() override;
    void LateUpdate() override;
    double SecondsUntilDue() const override { return IsAnimating() ? 0.0 : kNeverDue; }
    void OnDisable() override;

private:
    struct BindingState {
        ObjectHandle target;
        WeakHandle<Component> component;  // the RectTransform, CanvasGroup, Image or Text
        AnimatedValue defaults{};
        bool bound = false;
    };

    struct Playing {
        int state = -1;
        double time = 0.0;  // seconds into the state (scaled by its speed)
    };

    void EnsureReady();
    void Bind();
    void EnterDefault();
    bool TryTransitions();
    void StartTransition(int transitionIndex);
    void EnterState(Playing& playing, int state, double time);
    void FireEvents(int state, double from, double to, bool includeFrom);
    void WritePose();
    AnimatedValue TargetValue(int state, double time, std::size_t binding) const;
    void RestoreDefaults();
    float NormalizedTime(const Playing& playing) const;
    bool PlayedOut(const Playing& playing) const;
    int ParameterIndex(int hash, const char* what) const;

    InstanceOnly<std::vector<float>> values_;
    InstanceOnly<std::vector<BindingState>> bindings_;
    InstanceOnly<std::vector<AnimatedValue>> transitionFrom_;
    InstanceOnly<const AnimatorController*> readyFor_{nullptr};
    InstanceOnly<Playing> current_;
    InstanceOnly<Playing> next_;
    InstanceOnly<double> transitionTime_{0.0};
    InstanceOnly<double> transitionDuration_{0.0};
    InstanceOnly<bool> inTransition_{false};
    InstanceOnly<bool> entered_{false};
    InstanceOnly<bool> settled_{false};
    // Bumped whenever the state machine is reset, so that an event handler that deactivates
    // the object stops the frame that called it.
    InstanceOnly<std::uint64_t> generation_{0};
};

}  // namespace engine
