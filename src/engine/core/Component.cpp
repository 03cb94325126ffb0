#include "engine/core/Component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"

namespace engine {

namespace detail {

std::uint16_t ComponentTypeIndex(const Component& component) {
    // Type facts, the same for the whole process: nothing here needs resetting between tests.
    static std::unordered_map<std::type_index, std::uint16_t> indices;
    const std::type_index type(typeid(component));
    auto [it, added] = indices.try_emplace(type, static_cast<std::uint16_t>(indices.size() + 1));
    return it->second;
}

}  // namespace detail

Component::Component() : life_(std::make_shared<detail::LifeState>()) {}

// A copy takes the settings only; it belongs to nobody until it is attached.
Component::Component(const Component& other)
    : life_(std::make_shared<detail::LifeState>()), enabled_(other.enabled_) {}

// Life tokens can outlive the component, so the shared state must say it is gone.
Component::~Component() {
    life_->destroyed = true;
    life_->alive = false;
    Runtime::Instance().Forget(this);
}

Transform* Component::transform() const {
    return owner_ ? owner_->transform() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !IsDestroyed();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) {
        return;
    }
    enabled_ = value;
    GameObject::NoteChange();
    if (!owner_ || IsDestroyed()) {
        return;
    }
    Runtime& rt = Runtime::Instance();
    if (value) {
        if (awoken_ && !live_ && owner_->activeInHierarchy() && !rt.Deferring()) {
            rt.Enable(this);
        }
    } else if (live_) {
        rt.Disable(this);
    }
}

CoroutineHandle Component::StartCoroutine(Coroutine coroutine) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Coroutine not started: \"" + (owner_ ? owner_->name : std::string("?")) +
                     "\" is inactive, disabled or destroyed");
        return {};
    }
    return CoroutineScheduler::Start(this, std::move(coroutine));
}

void Component::StopCoroutine(const CoroutineHandle& handle) {
    CoroutineScheduler::Stop(handle);
}

void Component::StopAllCoroutines() {
    CoroutineScheduler::StopAllOf(this);
}

}  // namespace engine
