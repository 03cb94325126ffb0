#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Events at a state's very end must fire although float keys and double clocks differ by a hair.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Names and parameters
// ---------------------------------------------------------------------------------------------

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    // Only hashes are compared, so two names with the same hash count as one state.
    return shortNameHash == Animator::StringToHash(stateName);
}

// FNV-1a: stable across runs and builds, so hashes may be kept as constants.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    // Reading the bytes as unsigned keeps those above 127 from being sign-extended where char is
    // signed, which would change the hash.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// A copy takes the settings; its state machine starts afresh.

int Animator::ParameterIndex(int hash, const char* what) const {
    const AnimatorController* c = runtimeAnimatorController.get();
    const int index = c ? c->FindParameter(hash) : -1;
    if (index < 0) {
        Log::Warning(std::string("Animator on \"") + (gameObject() ? gameObject()->name : "?") +
                     "\": no parameter for " + what);
    }
    return index;
}

void Animator::SetBool(int hash, bool value) {
    EnsureReady();
    if (int i = ParameterIndex(hash, "SetBool"); i >= 0) {
        (values_.value)[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
    }
}

bool Animator::GetBool(int hash) const {
    const_cast<Animator*>(this)->EnsureReady();
    const int i = runtimeAnimatorController ? runtimeAnimatorController->FindParameter(hash) : -1;
    return i >= 0 && (values_.value)[static_cast<std::size_t>(i)] >= 0.5f;
}

void Animator::SetTrigger(int hash) {
    EnsureReady();
    if (int i = ParameterIndex(hash, "SetTrigger"); i >= 0) {
        (values_.value)[static_cast<std::size_t>(i)] = 1.0f;
    }
}

void Animator::ResetTrigger(int hash) {
    EnsureReady();
    if (int i = ParameterIndex(hash, "ResetTrigger"); i >= 0) {
        (values_.value)[static_cast<std::size_t>(i)] = 0.0f;
    }
}

void Animator::SetFloat(int hash, float value) {
    EnsureReady();
    if (int i = ParameterIndex(hash, "SetFloat"); i >= 0) {
        (values_.value)[static_cast<std::size_t>(i)] = value;
    }
}

float Animator::GetFloat(int hash) const {
    const_cast<Animator*>(this)->EnsureReady();
    const int i = runtimeAnimatorController ? runtimeAnimatorController->FindParameter(hash) : -1;
    return i >= 0 ? (values_.value)[static_cast<std::size_t>(i)] : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------

float Animator::NormalizedTime(const Playing& playing) const {
    const AnimatorController* c = runtimeAnimatorController.get();
    if (!c || playing.state < 0) {
        return 0.0f;
    }
    const float length = c->states()[static_cast<std::size_t>(playing.state)].clip.length();
    // The result is neither wrapped nor capped: 3 s into a 2 s clip gives 1.5, looping or not. A
    // clip without length gives 0 instead of a division by zero.
    return length > 0.0f ? static_cast<float>(playing.time / length) : 0.0f;
}

bool Animator::PlayedOut(const Playing& playing) const {
    const AnimatorController* c = runtimeAnimatorController.get();
    if (!c || playing.state < 0) {
        return true;
    }
    const AnimationClip& clip = c->states()[static_cast<std::size_t>(playing.state)].clip;
    const float length = clip.length();
    // With no length there is nothing to wait for, so such a clip counts as played out even when
    // it loops. Other looping clips never play out.
    if (length <= 0.0f) {
        return true;
    }
    return !clip.loop && playing.time >= length - kTimeEpsilon;
}

bool Animator::IsAnimating() const {
    return entered_.value && (inTransition_.value || !PlayedOut(current_.value));
}

bool Animator::IsInTransition(int /*layer*/) const {
    return inTransition_.value;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
    AnimatorStateInfo info;
    const AnimatorController* c = runtimeAnimatorController.get();
    const int state = entered_.value ? current_.value.state : (c ? c->defaultState() : -1);
    if (!c || state < 0 || state >= static_cast<int>(c->states().size())) {
        return info;
    }
    const AnimatorState& s = c->states()[static_cast<std::size_t>(state)];
    info.shortNameHash = s.nameHash;
    info.length = s.clip.length();
    info.loop = s.clip.loop;
    info.normalizedTime = entered_.value ? NormalizedTime(current_.value) : 0.0f;
    return info;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!inTransition_.value) {
        return GetCurrentAnimatorStateInfo(layer);
    }
    AnimatorStateInfo info;
    const AnimatorState& s =
        runtimeAnimatorController->states()[static_cast<std::size_t>(next_.value.state)];
    info.shortNameHash = s.nameHash;
    info.length = s.clip.length();
    info.loop = s.clip.loop;
    info.normalizedTime = NormalizedTime(next_.value);
    return info;
}

// ---------------------------------------------------------------------------------------------
// Playing
// ---------------------------------------------------------------------------------------------

void Animator::EnsureReady() {
    const AnimatorController* c = runtimeAnimatorController.get();
    if (readyFor_.value == c) {
        return;
    }
    if (readyFor_.value != nullptr) {
        RestoreDefaults();
    }
    readyFor_.value = c;
    values_.value.clear();
    bindings_.value.clear();
    transitionFrom_.value.clear();
    entered_.value = false;
    inTransition_.value = false;
    settled_.value = false;
    ++generation_.value;
    if (c) {
        for (const AnimatorParameter& p : c->parameters()) {
            values_.value.push_back(p.defaultValue);
        }
        bindings_.value.resize(c->bindings().size());
    }
}

void Animator::Bind() {
    const AnimatorController* c = runtimeAnimatorController.get();
    GameObject* self = gameObject();
    if (!c || !self) {
        return;
    }
    for (std::size_t i = 0; i < c->bindings().size(); ++i) {
        BindingState& b = (bindings_.value)[i];
        const AnimatorBinding& def = c->bindings()[i];
        GameObject* target = def.path.empty() ? self : self->Find(def.path);
        Component* component = target ? animated::FindTarget(target, def.property) : nullptr;
        if (!target || (animated::NeedsComponent(def.property) && !component)) {
            if (b.bound || !b.target) {
                Log::Warning("Animator on \"" + self->name + "\": nothing to animate at \"" +
                             def.path + "\"");
            }
            b.bound = false;
            b.target.Reset();
            continue;
        }
        const bool sameTarget = b.bound && b.target.Get() == target;
        b.target = ObjectHandle(target);
        b.component = component ? WeakHandle<Component>(component) : WeakHandle<Component>();
        if (!sameTarget) {
            b.defaults = animated::Read(target, component, def.property);
        }
        b.bound = true;
    }
}

void Animator::Rebind() {
    EnsureReady();
    Bind();
}

void Animator::EnterState(Playing& playing, int state, double time) {
    playing.state = state;
    playing.time = time;
    settled_.value = false;
    FireEvents(state, time, time, true);
}

void Animator::EnterDefault() {
    const AnimatorController* c = runtimeAnimatorController.get();
    entered_.value = true;
    inTransition_.value = false;
    Bind();
    if (!c || c->states().empty()) {
        current_ = {};
        return;
    }
    EnterState(current_.value, c->defaultState(), 0.0);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    EnsureReady();
    const AnimatorController* c = runtimeAnimatorController.get();
    const int state = c ? c->FindState(stateName) : -1;
    if (state < 0) {
        Log::Warning("Animator: no state \"" + std::string(stateName) + "\"");
        return;
    }
    if (!entered_.value) {
        entered_.value = true;
        Bind();
    }
    inTransition_.value = false;
    const double length = c->states()[static_cast<std::size_t>(state)].clip.length();
    EnterState(current_.value, state, normalizedTime * length);
}

bool Animator::TryTransitions() {
    const AnimatorController* c = runtimeAnimatorController.get();
    const int from = inTransition_.value ? next_.value.state : current_.value.state;
    const Playing& source = inTransition_.value ? next_.value : current_.value;
    const auto& transitions = c->transitions();
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        if (t.from != -1 && t.from != from) {
            continue;
        }
        if (t.from == -1 && t.to == from && !t.canTransitionToSelf) {
            continue;
        }
        // A transition without a condition or an exit time would fire every frame.
        if (t.conditions.empty() && !t.hasExitTime) {
            continue;
        }
        if (t.hasExitTime && NormalizedTime(source) + kTimeEpsilon < t.exitTime &&
            !(PlayedOut(source) && t.exitTime >= 1.0f)) {
            continue;
        }
        bool ok = true;
        for (const AnimatorCondition& cond : t.conditions) {
            const int p = c->FindParameter(cond.parameterHash);
            const float v = p >= 0 ? (values_.value)[static_cast<std::size_t>(p)] : 0.0f;
            switch (cond.mode) {
                case AnimatorCondition::Mode::If:
                    ok = v >= 0.5f;
                    break;
                case AnimatorCondition::Mode::IfNot:
                    ok = v < 0.5f;
                    break;
                case AnimatorCondition::Mode::Greater:
                    ok = v > cond.threshold;
                    break;
                case AnimatorCondition::Mode::Less:
                    ok = v < cond.threshold;
                    break;
            }
            if (!ok) {
                break;
            }
        }
        if (ok) {
            StartTransition(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

void Animator::StartTransition(int transitionIndex) {
    const AnimatorController* c = runtimeAnimatorController.get();
    const AnimatorTransition& t = c->transitions()[static_cast<std::size_t>(transitionIndex)];
    for (const AnimatorCondition& cond : t.conditions) {
        const int p = c->FindParameter(cond.parameterHash);
        if (p >= 0 &&
            c->parameters()[static_cast<std::size_t>(p)].type == AnimatorParameterType::Trigger) {
            (values_.value)[static_cast<std::size_t>(p)] = 0.0f;
        }
    }
    if (inTransition_.value) {
        current_ = next_;  // an interrupted blend continues from the state it was going to
    }
    if (t.duration <= 0.0f) {
        inTransition_.value = false;
        EnterState(current_.value, t.to, 0.0);
        return;
    }
    // Blend from the pose as it is now.
    transitionFrom_.value.assign(bindings_.value.size(), AnimatedValue{});
    for (std::size_t b = 0; b < bindings_.value.size(); ++b) {
        const BindingState& bs = (bindings_.value)[b];
        if (GameObject* go = bs.bound ? bs.target.Get() : nullptr) {
            (transitionFrom_.value)[b] =
                animated::Read(go, bs.component.Get(), c->bindings()[b].property);
        }
    }
    inTransition_.value = true;
    transitionTime_.value = 0.0;
    transitionDuration_.value = t.duration;
    EnterState(next_.value, t.to, 0.0);
}

void Animator::FireEvents(int state, double from, double to, bool includeFrom) {
    const AnimatorController* c = runtimeAnimatorController.get();
    const AnimationClip& clip = c->states()[static_cast<std::size_t>(state)].clip;
    if (clip.events.empty()) {
        return;
    }
    const std::uint64_t generation = generation_.value;
    const double length = clip.length();
    const bool looping = clip.loop && length > 0.0;
    // A looping clip fires its events once per lap; an event at a lap's end is the next lap's 0.
    const double firstLap = looping ? std::floor(from / length) : 0.0;
    const double lastLap = looping ? std::floor(to / length) : 0.0;
    for (double lap = firstLap; lap <= lastLap; lap += 1.0) {
        for (const AnimationEvent& e : clip.events) {
            double t = e.time;
            if (looping) {
                t = std::fmod(t, length) + lap * length;
            }
            const bool inside =
                (includeFrom ? t >= from - kTimeEpsilon : t > from + kTimeEpsilon) &&
                t <= to + kTimeEpsilon;
            if (!inside) {
                continue;
            }
            for (Component* component : gameObject()->components()) {
                auto* receiver = component->As<IAnimationEventReceiver>();
                if (!receiver || component->IsDestroyed()) {
                    continue;
                }
                receiver->OnAnimationEvent(e.functionName);
                // A handler may reset or switch off this animator: the frame ends here.
                if (generation != generation_.value || !isActiveAndEnabled()) {
                    return;
                }
            }
        }
    }
}

AnimatedValue Animator::TargetValue(int state, double time, std::size_t binding) const {
    const AnimatorController* c = runtimeAnimatorController.get();
    const BindingState& bs = (bindings_.value)[binding];
    const AnimationClip& clip = c->states()[static_cast<std::size_t>(state)].clip;
    const std::vector<int>& curveBindings = c->curveBindings()[static_cast<std::size_t>(state)];
    double t = time;
    const double length = clip.length();
    if (clip.loop && length > 0.0) {
        t = std::fmod(time, length);
    }
    for (std::size_t k = 0; k < clip.curves.size(); ++k) {
        if (static_cast<std::size_t>(curveBindings[k]) != binding) {
            continue;
        }
        AnimatedValue v = clip.curves[k].Evaluate(static_cast<float>(t));
        if (clip.curves[k].relative) {
            for (std::size_t i = 0; i < v.size(); ++i) {
                v[i] += bs.defaults[i];
            }
        }
        return v;
    }
    // Properties this state does not animate go back to their bound values.
    return bs.defaults;
}

void Animator::WritePose() {
    const AnimatorController* c = runtimeAnimatorController.get();
    const float blend =
        inTransition_.value && transitionDuration_.value > 0.0
            ? static_cast<float>(
                  Clamp01(static_cast<float>(transitionTime_.value / transitionDuration_.value)))
            : 1.0f;
    for (std::size_t b = 0; b < bindings_.value.size(); ++b) {
        BindingState& bs = (bindings_.value)[b];
        GameObject* go = bs.bound ? bs.target.Get() : nullptr;
        Component* component = bs.component.Get();
        const AnimatedProperty property = c->bindings()[b].property;
        if (!go || (animated::NeedsComponent(property) && !component)) {
            continue;
        }
        AnimatedValue v;
        if (inTransition_.value) {
            v = TargetValue(next_.value.state, next_.value.time, b);
            if (property != AnimatedProperty::Active) {
                v = animated::Blend((transitionFrom_.value)[b], v, blend);
            }
        } else {
            v = TargetValue(current_.value.state, current_.value.time, b);
        }
        animated::Write(go, component, property, v);
    }
}

void Animator::RestoreDefaults() {
    const AnimatorController* c = readyFor_.value;
    if (!c) {
        return;
    }
    for (std::size_t b = 0; b < bindings_.value.size() && b < c->bindings().size(); ++b) {
        BindingState& bs = (bindings_.value)[b];
        GameObject* go = bs.bound ? bs.target.Get() : nullptr;
        const AnimatedProperty property = c->bindings()[b].property;
        // The object's own active flag is left alone: it is being switched off already.
        if (!go || (animated::NeedsComponent(property) && !bs.component.Get()) ||
            (property == AnimatedProperty::Active && go == gameObject())) {
            continue;
        }
        animated::Write(go, bs.component.Get(), property, bs.defaults);
    }
}

void Animator::Advance(float seconds) {
    EnsureReady();
    const AnimatorController* c = runtimeAnimatorController.get();
    if (!c || c->states().empty() || !gameObject()) {
        return;
    }
    const std::uint64_t generation = generation_.value;
    if (!entered_.value) {
        EnterDefault();
        if (generation != generation_.value) {
            return;
        }
    }
    const bool changed = TryTransitions();
    if (generation != generation_.value) {
        return;
    }
    const double dt = static_cast<double>(seconds) * speed;
    Playing& playing = inTransition_.value ? next_.value : current_.value;
    const float stateSpeed = c->states()[static_cast<std::size_t>(playing.state)].speed;
    const double before = playing.time;
    const bool wasPlayedOut = PlayedOut(playing);
    playing.time += dt * stateSpeed;
    if (dt > 0.0) {
        FireEvents(playing.state, before, playing.time, false);
        if (generation != generation_.value) {
            return;
        }
    }
    if (inTransition_.value) {
        current_.value.time += dt;
        transitionTime_.value += dt;
        if (transitionTime_.value >= transitionDuration_.value - kTimeEpsilon) {
            current_ = next_;
            inTransition_.value = false;
            settled_.value = false;
        }
    }
    // A state that has played out is written once more, then left alone.
    if (!inTransition_.value && !changed && wasPlayedOut && settled_.value) {
        return;
    }
    WritePose();
    settled_.value = !inTransition_.value && PlayedOut(current_.value);
}

void Animator::OnEnable() {
    // Does nothing if the controller is unchanged, so parameters set while the animator was
    // disabled still hold. The default state waits for the first Advance.
    EnsureReady();
}

void Animator::LateUpdate() {
    Advance(updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::OnDisable() {
    RestoreDefaults();
    entered_.value = false;
    inTransition_.value = false;
    settled_.value = false;
    ++generation_.value;
    const AnimatorController* c = runtimeAnimatorController.get();
    values_.value.clear();
    if (c) {
        for (const AnimatorParameter& p : c->parameters()) {
            values_.value.push_back(p.defaultValue);
        }
    }
}

}  // namespace engine
