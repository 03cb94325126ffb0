#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectHandle.h"
#include "engine/core/Transform.h"

namespace engine {

class Runtime;

// A node of the scene tree. It owns its children and components; everything else refers to it
// with plain pointers, valid while it lives, or with an ObjectHandle across frames.
// Sibling order is draw order: the last child is drawn on top.
class GameObject {
public:
    // A new active object under `parent`, or at the root of the active scene when null.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    // --- activation ---------------------------------------------------------------------------
    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    // --- tree ---------------------------------------------------------------------------------
    // Null for a root object.
    GameObject* parent() const;
    // Appends this object as the last child of `newParent` (null: a root of the scene it is in).
    // With worldPositionStays the world position, z rotation and scale are kept; otherwise the
    // local values are. Parenting an object under itself or its own descendant is refused.
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Null when out of range.
    GameObject* GetChild(int index) const;
    // A snapshot: safe to walk while the tree changes.
    std::vector<GameObject*> children() const;
    // The children active by themselves and not destroyed, in sibling order. Kept between
    // changes, so per-frame walks (layout, drawing, raycasts) never visit inactive children:
    // a chat with thousands of hidden bubbles costs what its visible ones cost.
    const std::vector<GameObject*>& activeChildren() const;
    int GetSiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const GameObject* ancestor) const;
    // "A/B/C" relative to this object: direct children by exact name, the first match at each
    // step, inactive ones included, destroyed ones skipped. Null when a step is missing.
    GameObject* Find(std::string_view path) const;
    // The first root object named by the path's first step (active scene, then persistent
    // objects), then Find for the rest.
    static GameObject* FindInScene(std::string_view path);

    // --- components ---------------------------------------------------------------------------
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    // The first component that is a T (or derived from T).
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = c->template As<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* t = c->template As<T>()) {
                found.push_back(t);
            }
        }
        return found;
    }
    // This object first, then its descendants depth first; objects inactive in the hierarchy are
    // skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->parent()) {
            if (includeInactive || go->activeInHierarchy_) {
                if (T* t = go->GetComponent<T>()) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    std::vector<Component*> components() const;
    // Calls f(Component*) for the components present when it starts, in order, without taking a
    // snapshot: for per-frame walks that add and remove none.
    template <class F>
    void ForEachComponent(F&& f) const {
        const std::size_t count = components_.size();
        for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
            f(components_[i].get());
        }
    }

    // Counts changes of the tree's shape: objects added, moved, reordered, (de)activated or
    // destroyed, components added, removed, enabled or disabled. Per-frame passes compare it to
    // skip work when nothing changed.
    static std::uint64_t ChangeCount() { return changeCount_; }

    // --- lifetime -----------------------------------------------------------------------------
    // True from the Destroy call on (of this object or an ancestor).
    bool IsDestroyed() const { return life_->destroyed; }
    ObjectHandle Handle() { return ObjectHandle(this); }
    std::shared_ptr<const detail::LifeState> LifeToken() const { return life_; }
    // Whether this object lives under the persistent root (survives scene loads).
    bool IsPersistent() const;

private:
    friend class Runtime;
    friend class Component;

    // Only ever grows, so a count seen once is never seen again for another state.
    static inline std::uint64_t changeCount_ = 0;
    static void NoteChange() { ++changeCount_; }

    enum class Kind { Object, SceneRoot, PersistentRoot };
    GameObject(std::string objectName, Kind kind);

    void AttachComponent(std::unique_ptr<Component> component);
    // Moves `child` (owned elsewhere until now) to the end of this object's children.
    GameObject* Adopt(std::unique_ptr<GameObject> child);
    std::unique_ptr<GameObject> Detach();
    GameObject* Container() const;
    // Recomputes the cached hierarchy flag of this subtree; returns whether this object's changed.
    bool RefreshHierarchyFlags();

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        for (const auto& c : components_) {
            if (auto* t = c->template As<T>()) {
                found.push_back(t);
            }
        }
        for (const auto& child : children_) {
            child->CollectInChildren(found, includeInactive);
        }
    }

    Kind kind_;
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<detail::LifeState> life_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    // Position among the parent's children, kept as they move.
    int siblingIndex_ = 0;
    // Kept in step as children are appended, activated and deactivated; rebuilt on demand after
    // other changes (removals, reordering, destruction).
    mutable std::vector<GameObject*> activeChildren_;
    mutable bool activeChildrenDirty_ = true;
    void ChildrenChanged() { activeChildrenDirty_ = true; }
    void RenumberChildren(std::size_t from);
    // A child's activeSelf changed: its place in activeChildren_ follows.
    void ChildActivationChanged(GameObject* child);
};

// ---------------------------------------------------------------------------------------------
// Copies, destruction, persistence
// ---------------------------------------------------------------------------------------------

// A deep copy of `original` (names, active flags, transforms, components through Clone()) placed
// under `parent` (null: the active scene's root) with the original's local placement. The copy
// is awoken, when active in the hierarchy, only once it is complete.
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);

// Copies the component's object and returns the copy's matching component.
template <class T>
requires std::derived_from<T, Component> T* Instantiate(const T* original,
                                                        GameObject* parent = nullptr) {
    if (!original) {
        return nullptr;
    }
    const GameObject* source = original->gameObject();
    const std::vector<Component*> parts = source->components();
    std::size_t index = 0;
    while (index < parts.size() && parts[index] != original) {
        ++index;
    }
    GameObject* copy = Instantiate(source, parent);
    if (!copy) {
        return nullptr;
    }
    const std::vector<Component*> copied = copy->components();
    return index < copied.size() ? copied[index]->template As<T>() : nullptr;
}

// Deferred to the end of the frame; IsDestroyed() is true at once and no more Update calls come.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Moves a root object to the persistent root, which scene loads leave alone.
void DontDestroyOnLoad(GameObject* object);

// The first T on an active object (or any object with includeInactive), scene then persistent.
template <class T>
T* FindObjectOfType(bool includeInactive = false);

// ---------------------------------------------------------------------------------------------
// Component shortcuts
// ---------------------------------------------------------------------------------------------

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_ ? owner_->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace engine

#include "engine/core/SceneManager.h"

namespace engine {

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (GameObject* root : SceneManager::RootObjects()) {
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) {
            return t;
        }
    }
    for (GameObject* root : SceneManager::PersistentRoot()->children()) {
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) {
            return t;
        }
    }
    return nullptr;
}

}  // namespace engine
