#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/InstanceOnly.h"
#include "engine/core/ObjectHandle.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;
class Component;

namespace detail {

// Casts by the dynamic type recorded when a component is attached: each (dynamic type, target)
// pair is answered by dynamic_cast once, then by an offset from a table. Within one dynamic type
// the offset of a base is fixed, so the table is exact.
inline constexpr std::ptrdiff_t kCastUnknown = std::numeric_limits<std::ptrdiff_t>::min();
inline constexpr std::ptrdiff_t kCastNone = std::numeric_limits<std::ptrdiff_t>::max();

template <class T>
struct CastTable {
    static inline std::vector<std::ptrdiff_t> offsets;
};

// A dense number for a component class, 1 and up; 0 is "not recorded yet".
std::uint16_t ComponentTypeIndex(const Component& component);

// Set by the base class's empty per-frame hooks: the frame loop learns from it which components
// do work in them.
inline bool baseHookRan = false;

}  // namespace detail

// What Component::SecondsUntilDue answers when only input or a change elsewhere brings work.
inline constexpr double kNeverDue = std::numeric_limits<double>::infinity();

// A behaviour attached to a scene object. The engine calls the hooks in this order:
// Awake (once, when the object is first active in the hierarchy), OnEnable (after Awake and on each
// re-activation), Start (once, before the first Update), then per frame FixedUpdate (per fixed
// step), Update and LateUpdate, and finally OnDisable and OnDestroy.
//
// Copies: Instantiate copies a component with Clone(). Derive through ComponentOf<T> to get Clone
// from T's copy constructor. The base copy takes only the settings (the enabled flag): never the
// owner, lifecycle state, coroutines or subscriptions. Pointers to a component's own parts are
// found again in Awake; pointers to templates and other objects are settings and copy as they are.
class Component {
public:
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    // True from the Destroy call (of this component or its object) on.
    bool IsDestroyed() const { return life_->destroyed; }
    std::shared_ptr<const detail::LifeState> LifeToken() const { return life_; }
    WeakHandle<Component> Handle() { return WeakHandle<Component>(this); }

    virtual std::unique_ptr<Component> Clone() const = 0;

    // For a component that does work in FixedUpdate, Update or LateUpdate: unscaled seconds
    // until that work next changes anything, so that a still frame loop may sleep until then.
    // 0 asks for the next frame; kNeverDue waits for input or a change elsewhere. The
    // default keeps such a component called every frame.
    virtual double SecondsUntilDue() const { return 0.0; }

    // This component as a T (a component class or an interface), null when it is not one: what
    // dynamic_cast answers, looked up by the type recorded when the component was attached.
    template <class T>
    T* As() {
        using Target = std::remove_cv_t<T>;
        auto& table = detail::CastTable<Target>::offsets;
        if (typeIndex_ < table.size()) {
            const std::ptrdiff_t offset = table[typeIndex_];
            if (offset == detail::kCastNone) {
                return nullptr;
            }
            if (offset != detail::kCastUnknown) {
                return reinterpret_cast<Target*>(reinterpret_cast<char*>(this) + offset);
            }
        }
        Target* found = dynamic_cast<Target*>(this);
        if (typeIndex_ != 0) {
            if (table.size() <= typeIndex_) {
                table.resize(static_cast<std::size_t>(typeIndex_) + 1, detail::kCastUnknown);
            }
            table[typeIndex_] = found
                                    ? reinterpret_cast<char*>(found) - reinterpret_cast<char*>(this)
                                    : detail::kCastNone;
        }
        return found;
    }
    template <class T>
    const T* As() const {
        return const_cast<Component*>(this)->As<T>();
    }

    // Coroutines stop when the object is destroyed or deactivated or this component disabled.
    // Starting one on an inactive object or a disabled component does nothing (logged).
    CoroutineHandle StartCoroutine(Coroutine coroutine);
    void StopCoroutine(const CoroutineHandle& handle);
    void StopAllCoroutines();

    // Shortcuts to the owner's lookups (defined in GameObject.h).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Subscribes and keeps the subscription until this component is destroyed.
    template <class... A, class F>
    void Subscribe(Event<A...>& event, F&& callback) {
        subscriptions_.push_back(
            event.Subscribe(std::function<void(A...)>(std::forward<F>(callback))));
    }
    void Keep(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }

protected:
    Component();
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { detail::baseHookRan = true; }
    virtual void Update() { detail::baseHookRan = true; }
    virtual void LateUpdate() { detail::baseHookRan = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class CoroutineScheduler;

    GameObject* owner_ = nullptr;
    std::shared_ptr<detail::LifeState> life_;
    std::vector<Subscription> subscriptions_;
    int liveIndex_ = -1;  // slot in the runtime's list of enabled components, -1 when not live
    int coroutineCount_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable delivered and OnDisable not yet
    bool started_ = false;
    bool destroyCalled_ = false;
    bool framesWork_ = false;      // one of its per-frame hooks is its own
    std::uint16_t typeIndex_ = 0;  // see As()
};

// Gives a component Clone() from its copy constructor:
//     class Fader : public engine::ComponentOf<Fader> { ... };
// Base lets it sit on an intermediate class: class Button : public ComponentOf<Button, Selectable>.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    using Base::Base;
    ComponentOf() = default;
    ComponentOf(const ComponentOf&) = default;
};

}  // namespace engine

// The templated lookups above need the full GameObject.
#include "engine/core/GameObject.h"
