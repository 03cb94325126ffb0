#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {

// A widget's reference to one of its parts (a scroll view's content, a slider's handle).
// Given as a path below the widget's object, or as the widget's own object, it is found again in
// every copy; given as a pointer to an object outside the widget, the copy keeps pointing there.
template <class T>
class PartRef {
public:
    PartRef() = default;
    explicit PartRef(std::string pathBelowOwner) : path_(std::move(pathBelowOwner)) {}
    PartRef(const PartRef& other)
        : path_(other.path_), own_(other.own_), ptr_(other.Relative() ? nullptr : other.ptr_) {}
    PartRef& operator=(const PartRef& other) {
        path_ = other.path_;
        own_ = other.own_;
        ptr_ = other.Relative() ? nullptr : other.ptr_;
        return *this;
    }

    // A target below `owner` is remembered by its path; any other by pointer.
    // The owner's own object counts as on it.
    void Set(const GameObject* owner, T* target) {
        ptr_ = target;
        path_.clear();
        own_ = target && owner && target->gameObject() == owner;
        if (target && owner && !own_ && target->gameObject()->IsChildOf(owner)) {
            path_ = PathBelow(owner, target->gameObject());
        }
    }
    void SetPath(std::string path) {
        path_ = std::move(path);
        own_ = false;
        ptr_ = nullptr;
    }
    const std::string& path() const { return path_; }

    T* Get(const GameObject* owner) const {
        if (ptr_ && !ptr_->IsDestroyed()) {
            return ptr_;
        }
        ptr_ = nullptr;
        if (own_ && owner) {
            ptr_ = const_cast<GameObject*>(owner)->GetComponent<T>();
        } else if (!path_.empty() && owner) {
            if (GameObject* go = owner->Find(path_)) {
                ptr_ = go->GetComponent<T>();
            }
        }
        return ptr_;
    }

private:
    bool Relative() const { return own_ || !path_.empty(); }
    static std::string PathBelow(const GameObject* owner, const GameObject* target) {
        std::string path;
        for (const GameObject* go = target; go && go != owner; go = go->parent()) {
            path = path.empty() ? go->name : go->name + "/" + path;
        }
        return path;
    }

    std::string path_;
    bool own_ = false;  // the owner's own object, found again in each copy
    mutable T* ptr_ = nullptr;
};

}  // namespace engine
