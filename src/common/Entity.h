#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/GameObject.h"

namespace game {

// Static helpers for making and placing scene objects.
class Entity {
public:
    // A new object named `name` carrying a T: a copy of `tmpl`'s object when a template is given,
    // else a fresh object with a T added. It goes under `parent` when one is given, keeping its
    // local placement, else to the scene root. Returns the T.
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T* Create(engine::GameObject* parent, const T* tmpl, std::string name) {
        if (tmpl) {
            T* copy = engine::Instantiate(tmpl, parent);
            if (copy) {
                copy->gameObject()->name = std::move(name);
            }
            return copy;
        }
        engine::GameObject* object = engine::GameObject::Create(std::move(name), parent);
        return object->AddComponent<T>();
    }

    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T* Create(engine::GameObject* parent, std::string name) {
        return Create<T>(parent, static_cast<const T*>(nullptr), std::move(name));
    }

    // The T of `parent`'s direct child named `name`, or a new child made as Create does. A child
    // of that name without a T gets one added, so that a name never stands for two objects.
    // With no parent a new root object is always made.
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T* GetOrCreate(engine::GameObject* parent, std::string_view name,
                          const T* tmpl = nullptr) {
        if (parent) {
            if (engine::GameObject* child = FindChild(parent, name)) {
                if (T* found = child->GetComponent<T>()) {
                    return found;
                }
                return child->AddComponent<T>();
            }
        }
        return Create<T>(parent, tmpl, std::string(name));
    }

    // The plain child object named `name` of `parent`, or a new one; with no parent always a new
    // root object.
    static engine::GameObject* GetOrCreate(engine::GameObject* parent, std::string_view name);

    // Replace one world-position coordinate; return the new world position.
    static engine::Vec3 SetX(engine::Transform* transform, float x);
    static engine::Vec3 SetY(engine::Transform* transform, float y);
    static engine::Vec3 SetZ(engine::Transform* transform, float z);
    static engine::Vec3 SetX(engine::GameObject* object, float x);
    static engine::Vec3 SetY(engine::GameObject* object, float y);
    static engine::Vec3 SetZ(engine::GameObject* object, float z);

private:
    static engine::GameObject* FindChild(engine::GameObject* parent, std::string_view name);
};

}  // namespace game
