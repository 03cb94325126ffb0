#pragma once

#include <memory>

namespace engine {

class GameObject;

namespace detail {
// Shared between an object and every handle to it; the object flips the flags, handles read.
struct LifeState {
    bool alive = true;       // false once the memory is freed
    bool destroyed = false;  // true from the Destroy call on
};
}  // namespace detail

// A weak reference to a scene object or component. Anything that outlives a frame (a coroutine,
// a delayed call, an observer) keeps one of these instead of a raw pointer and checks it before
// use: Get() is null from the moment the target is destroyed.
template <class T>
class WeakHandle {
public:
    WeakHandle() = default;
    // T is a GameObject or a Component type; both expose LifeToken().
    explicit WeakHandle(T* target) : ptr_(target), life_(target ? target->LifeToken() : nullptr) {}

    T* Get() const { return life_ && life_->alive && !life_->destroyed ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    bool operator==(const WeakHandle& other) const { return Get() == other.Get(); }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<const detail::LifeState> life_;
};

using ObjectHandle = WeakHandle<GameObject>;

}  // namespace engine
