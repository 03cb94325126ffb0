/*
 * Looks up or makes child objects by name and moves objects along one world axis at a time. Both
 * GetOrCreate forms search through FindChild, so they agree on what counts as an existing child.
 */
#include "common/Entity.h"

namespace game {

// The first match in child order wins. The parent must not be null; both callers check it.
engine::GameObject* Entity::FindChild(engine::GameObject* parent, std::string_view name) {
    // Direct children only: a name with '/' is a plain name here, not a path.
    for (engine::GameObject* child : parent->children()) {
        // A destroyed child may still be in the list and must not be handed out again.
        if (child->name == name && !child->IsDestroyed()) {
            return child;
        }
    }
    return nullptr;
}

engine::GameObject* Entity::GetOrCreate(engine::GameObject* parent, std::string_view name) {
    if (parent) {
        if (engine::GameObject* child = FindChild(parent, name)) {
            return child;
        }
    }
    return engine::GameObject::Create(std::string(name), parent);
}

// The whole position is read and written back, so y and z keep their values.
engine::Vec3 Entity::SetX(engine::Transform* transform, float x) {
    engine::Vec3 p = transform->Position();
    p.x = x;
    transform->SetPosition(p);
    return transform->Position();
}

engine::Vec3 Entity::SetY(engine::Transform* transform, float y) {
    engine::Vec3 p = transform->Position();
    p.y = y;
    transform->SetPosition(p);
    return transform->Position();
}

engine::Vec3 Entity::SetZ(engine::Transform* transform, float z) {
    engine::Vec3 p = transform->Position();
    p.z = z;
    transform->SetPosition(p);
    return transform->Position();
}

engine::Vec3 Entity::SetX(engine::GameObject* object, float x) {
    return SetX(object->transform(), x);
}
engine::Vec3 Entity::SetY(engine::GameObject* object, float y) {
    return SetY(object->transform(), y);
}
engine::Vec3 Entity::SetZ(engine::GameObject* object, float z) {
    return SetZ(object->transform(), z);
}

}  // namespace game
