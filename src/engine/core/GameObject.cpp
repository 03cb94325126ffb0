#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"

namespace engine {

// A scene object begins inactive in the hierarchy because it has no parent yet. Adopt later flips
// the flag under an active parent, and that flip is what triggers activation.
GameObject::GameObject(std::string objectName, Kind kind)
    : name(std::move(objectName)),
      kind_(kind),
      transform_(this),
      life_(std::make_shared<detail::LifeState>()),
      activeInHierarchy_(kind != Kind::Object) {}

GameObject::~GameObject() {
    // Flagged before anything is torn down, so that other holders of the shared life state already
    // see the object as gone while its children and components are being destroyed.
    life_->destroyed = true;
    life_->alive = false;
    // Children first, then components last-added first: a component may still look at an
    // earlier sibling component while it is torn down.
    children_.clear();
    while (!components_.empty()) {
        components_.pop_back();
    }
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), Kind::Object));
    // Without a parent the object goes under the scene root. Either way the tree owns it, and the
    // caller gets a plain pointer.
    GameObject* target = parent ? parent : Runtime::Instance().SceneRoot();
    return target->Adopt(std::move(object));
}

// ---------------------------------------------------------------------------------------------
// Activation
// ---------------------------------------------------------------------------------------------

bool GameObject::RefreshHierarchyFlags() {
    // With no parent, a hidden root counts as active and a detached scene object as inactive.
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : kind_ != Kind::Object;
    const bool now = activeSelf_ && parentActive;
    // Children depend on this object only through this flag, so if it is unchanged the whole
    // subtree is already right and the walk stops.
    if (now == activeInHierarchy_) {
        return false;
    }
    // Stored before the loop because each child reads it from its parent.
    activeInHierarchy_ = now;
    for (auto& child : children_) {
        child->RefreshHierarchyFlags();
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (kind_ != Kind::Object || activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    NoteChange();
    if (parent_) {
        parent_->ChildActivationChanged(this);
    }
    if (!RefreshHierarchyFlags()) {
        return;
    }
    Runtime& rt = Runtime::Instance();
    if (activeInHierarchy_) {
        if (!rt.Deferring()) {
            rt.ActivateTree(this);
        }
    } else {
        rt.DeactivateTree(this);
    }
}

// ---------------------------------------------------------------------------------------------
// Tree
// ---------------------------------------------------------------------------------------------

GameObject* GameObject::parent() const {
    // Hides the root: a top-level object reports no parent although parent_ is set.
    return parent_ && parent_->kind_ == Kind::Object ? parent_ : nullptr;
}

GameObject* GameObject::Container() const {
    const GameObject* top = this;
    while (top->parent_) {
        top = top->parent_;
    }
    // Null means the topmost object is an ordinary one, so the subtree is not attached to a hidden
    // root.
    return top->kind_ != Kind::Object ? const_cast<GameObject*>(top) : nullptr;
}

bool GameObject::IsPersistent() const {
    return Container() == Runtime::Instance().PersistentRootObject();
}

GameObject* GameObject::Adopt(std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    raw->parent_ = this;
    if (IsDestroyed() && !raw->IsDestroyed()) {
        Runtime::Instance().MarkDestroyed(raw);
    }
    raw->siblingIndex_ = static_cast<int>(children_.size());
    children_.push_back(std::move(child));
    if (!activeChildrenDirty_ && raw->activeSelf_ && !raw->IsDestroyed()) {
        activeChildren_.push_back(raw);
    } else {
        ChildrenChanged();
    }
    NoteChange();
    const bool wasActive = raw->activeInHierarchy_;
    if (raw->RefreshHierarchyFlags()) {
        Runtime& rt = Runtime::Instance();
        if (raw->activeInHierarchy_) {
            if (!rt.Deferring()) {
                rt.ActivateTree(raw);
            }
        } else if (wasActive) {
            rt.DeactivateTree(raw);
        }
    }
    return raw;
}

std::unique_ptr<GameObject> GameObject::Detach() {
    assert(parent_);
    auto& siblings = parent_->children_;
    assert(siblingIndex_ >= 0 && static_cast<std::size_t>(siblingIndex_) < siblings.size() &&
           siblings[static_cast<std::size_t>(siblingIndex_)].get() == this);
    auto it = siblings.begin() + siblingIndex_;
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parent_->RenumberChildren(static_cast<std::size_t>(siblingIndex_));
    parent_->ChildrenChanged();
    NoteChange();
    parent_ = nullptr;
    return self;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (kind_ != Kind::Object || !parent_) {
        return;
    }
    // A null parent means the top level of the current container, so a persistent object stays
    // persistent.
    GameObject* target = newParent ? newParent : Container();
    if (!target) {
        target = Runtime::Instance().SceneRoot();
    }
    // IsChildOf also accepts the object itself, so this one test rules out self-parenting and
    // cycles.
    if (target->IsChildOf(this)) {
        Log::Error("Cannot parent \"" + name + "\" under itself or its own descendant");
        return;
    }
    if (target == parent_) {
        return;
    }
    // Read before the move, while the old parent still determines the world values.
    const Vec3 position = transform_.Position();
    const float rotation = transform_.RotationZ();
    const Vec3 scale = transform_.LossyScale();
    target->Adopt(Detach());
    if (worldPositionStays) {
        transform_.SetRotationZ(rotation);
        if (const Transform* p = transform_.parent()) {
            // Local scale is world scale divided by the parent's: 6 under a parent of 2 gives 3.
            // An axis where the parent's scale is 0 gets 0 instead of a division by zero.
            const Vec3 ps = p->LossyScale();
            transform_.localScale = {ps.x != 0.0f ? scale.x / ps.x : 0.0f,
                                     ps.y != 0.0f ? scale.y / ps.y : 0.0f,
                                     ps.z != 0.0f ? scale.z / ps.z : 0.0f};
        } else {
            transform_.localScale = scale;
        }
        transform_.SetPosition(position);
    }
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)].get();
}

// Returns a snapshot, so the caller may add, move or remove children while looping over it.
std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> list;
    list.reserve(children_.size());
    for (const auto& child : children_) {
        list.push_back(child.get());
    }
    return list;
}

void GameObject::RenumberChildren(std::size_t from) {
    for (std::size_t i = from; i < children_.size(); ++i) {
        children_[i]->siblingIndex_ = static_cast<int>(i);
    }
}

void GameObject::ChildActivationChanged(GameObject* child) {
    if (activeChildrenDirty_) {
        return;
    }
    // The list is in sibling order: find the child's place by its index.
    auto at =
        std::lower_bound(activeChildren_.begin(), activeChildren_.end(), child->siblingIndex_,
                         [](const GameObject* c, int index) { return c->siblingIndex_ < index; });
    const bool listed = at != activeChildren_.end() && *at == child;
    const bool belongs = child->activeSelf_ && !child->IsDestroyed();
    if (belongs && !listed) {
        activeChildren_.insert(at, child);
    } else if (!belongs && listed) {
        activeChildren_.erase(at);
    }
}

// Returns a reference to a cache that a later call may rebuild, so code that alters the children
// while looping should use children() instead.
const std::vector<GameObject*>& GameObject::activeChildren() const {
    if (activeChildrenDirty_) {
        activeChildren_.clear();
        for (const auto& child : children_) {
            // Tests activeSelf_, not the hierarchy flag: children that are switched on are listed
            // even when this object is inactive.
            if (child->activeSelf_ && !child->IsDestroyed()) {
                activeChildren_.push_back(child.get());
            }
        }
        activeChildrenDirty_ = false;
    }
    return activeChildren_;
}

int GameObject::GetSiblingIndex() const {
    return parent_ ? siblingIndex_ : 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) {
        return;
    }
    auto& siblings = parent_->children_;
    const int last = static_cast<int>(siblings.size()) - 1;
    const int to = std::clamp(index, 0, last);
    const int from = GetSiblingIndex();
    if (from == to) {
        return;
    }
    parent_->ChildrenChanged();
    NoteChange();
    auto begin = siblings.begin();
    if (from < to) {
        std::rotate(begin + from, begin + from + 1, begin + to + 1);
    } else {
        std::rotate(begin + to, begin + from, begin + from + 1);
    }
    parent_->RenumberChildren(static_cast<std::size_t>(std::min(from, to)));
}

void GameObject::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}
void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* go = this; go; go = go->parent_) {
        if (go == ancestor) {
            return true;
        }
    }
    return false;
}

// The path is relative to this object, and an empty path returns the object itself.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (step.empty()) {
            continue;  // tolerate "A//B" and a trailing '/'
        }
        const GameObject* next = nullptr;
        for (const auto& child : current->children_) {
            // The first live child with the name is taken for good; if the rest of the path fails
            // below it, a later sibling of the same name is not tried.
            if (child->name == step && !child->IsDestroyed()) {
                next = child.get();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<GameObject*>(current);
}

GameObject* GameObject::FindInScene(std::string_view path) {
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (first.empty()) {
        return nullptr;
    }
    Runtime& rt = Runtime::Instance();
    // The scene is searched before the persistent objects, and the first root that matches decides
    // the result.
    for (GameObject* container : {rt.SceneRoot(), rt.PersistentRootObject()}) {
        for (const auto& root : container->children_) {
            if (root->name == first && !root->IsDestroyed()) {
                return root->Find(rest);
            }
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Components
// ---------------------------------------------------------------------------------------------

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    assert(kind_ == Kind::Object && "components go on scene objects, not on the hidden roots");
    Component* raw = component.get();
    raw->owner_ = this;
    raw->typeIndex_ = detail::ComponentTypeIndex(*raw);
    if (IsDestroyed()) {
        raw->life_->destroyed = true;
    }
    components_.push_back(std::move(component));
    NoteChange();
    Runtime& rt = Runtime::Instance();
    if (activeInHierarchy_ && !IsDestroyed() && !rt.Deferring()) {
        rt.AwakeAndEnable(raw);
    }
}

std::vector<Component*> GameObject::components() const {
    std::vector<Component*> list;
    list.reserve(components_.size());
    for (const auto& c : components_) {
        list.push_back(c.get());
    }
    return list;
}

// ---------------------------------------------------------------------------------------------
// Free functions
// ---------------------------------------------------------------------------------------------

GameObject* Instantiate(const GameObject* original, GameObject* parent) {
    return Runtime::Instance().InstantiateImpl(original, parent);
}

void Destroy(GameObject* object) {
    Runtime::Instance().DestroyObject(object);
}
void Destroy(Component* component) {
    Runtime::Instance().DestroyComponent(component);
}
void DontDestroyOnLoad(GameObject* object) {
    Runtime::Instance().MakePersistent(object);
}

}  // namespace engine
