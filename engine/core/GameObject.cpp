/*
 * Maintains the scene tree and carries activation through it. activeSelf_ is an object's own
 * setting, and activeInHierarchy_ is the effective state that SetActive, AddChild and SetParent
 * pass down the subtree, components before children. Hooks may change the tree midway, so the
 * activation loops run by index and test the flag again at each step. Ownership sits in the
 * parent's children_ or, for a root, in the world's roots_, and moves between them through Detach
 * and SetParent.
 */
#include "engine/core/GameObject.h"

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
    name_ = std::move(name);
    ++world_->hierarchyVersion_;
}

void GameObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
    ++world_->hierarchyVersion_;
}

GameObject* GameObject::Child(int index) const {
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

GameObject* GameObject::FindChild(std::string_view name) const {
    // A child's subtree is searched before its next sibling: with children A and X and another X
    // under A, the one under A is returned.
    for (const auto& child : children_) {
        if (child->name_ == name)
            return child.get();
        if (GameObject* found = child->FindChild(name))
            return found;
    }
    return nullptr;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (const auto& c : components_)
        if (!c->removed_ && c->type_ && c->type_->name == typeName)
            return c.get();
    return nullptr;
}

Component& GameObject::AddComponent(const TypeInfo& type) {
    auto component = type.create();
    Component& ref = *component;
    Attach(std::move(component), type);
    return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    Component& c = *component;
    // These fields must be set before EnterActive, since hooks reach the world through owner_ and
    // JoinLists reads callbacks_. On an inactive object the component simply waits for a later
    // activation.
    c.owner_ = this;
    c.type_ = &type;
    c.callbacks_ = type.callbacks;
    components_.push_back(std::move(component));
    ++world_->hierarchyVersion_;
    if (inWorld_ && activeInHierarchy_)
        c.EnterActive();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    // Outside the world only the setting is stored; AddChild reads it when the tree enters.
    if (!inWorld_)
        return;
    // Under an inactive parent nothing runs now; the parent's own activation picks up activeSelf_
    // later.
    const bool parentActive = !parent_ || parent_->activeInHierarchy_;
    if (active && parentActive && !activeInHierarchy_)
        PropagateActivate();
    else if (!active && activeInHierarchy_)
        PropagateDeactivate();
}

void GameObject::PropagateActivate() {
    // Set before the hooks run, because EnterActive lets a component go live only if its object is
    // already active.
    activeInHierarchy_ = true;
    ++world_->hierarchyVersion_;
    // By index: a creation step may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy_)
            return; // a callback deactivated us again
        components_[i]->EnterActive();
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (!activeInHierarchy_)
            return;
        GameObject& child = *children_[i];
        // A hook may have activated this child already, for instance by adding it through
        // AddChild, so its subtree is not walked twice.
        if (child.activeSelf_ && !child.activeInHierarchy_)
            child.PropagateActivate();
    }
}

// Sets the flags of the subtree without running hooks, so that RunActivation can run them with the
// flags already complete. An inactive child cuts off everything below it.
void GameObject::MarkActiveTree() {
    activeInHierarchy_ = true;
    ++world_->hierarchyVersion_;
    for (auto& child : children_)
        if (child->activeSelf_)
            child->MarkActiveTree();
}

void GameObject::RunActivation() {
    // Component activation is idempotent, so objects a callback already (re)activated
    // are passed over harmlessly.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy_)
            return;
        components_[i]->EnterActive();
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (!activeInHierarchy_)
            return;
        // Reads the effective flag rather than activeSelf_ because this pass sets no flags itself;
        // a child that a hook has deactivated is skipped.
        if (children_[i]->activeInHierarchy_)
            children_[i]->RunActivation();
    }
}

void GameObject::PropagateDeactivate() {
    // Cleared first, so SetEnabled called from an OnDisable hook changes only the flag. A sibling
    // disabled that way is still live_ and gets its single OnDisable from LeaveActive.
    activeInHierarchy_ = false;
    ++world_->hierarchyVersion_;
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->LeaveActive();
    for (std::size_t i = 0; i < children_.size(); ++i) {
        GameObject& child = *children_[i];
        if (child.activeInHierarchy_)
            child.PropagateDeactivate();
    }
}

void GameObject::EnterWorld(GameObject* parent) {
    inWorld_ = true;
    ++world_->hierarchyVersion_;
    parent_ = parent;
    for (auto& child : children_)
        child->EnterWorld(this);
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
    GameObject& ref = *child;
    child->parent_ = this;
    children_.push_back(std::move(child));
    ++world_->hierarchyVersion_;
    if (inWorld_) {
        // The whole subtree is marked as in the world before any hook runs, because SetActive and
        // StartCoroutine test that flag.
        ref.EnterWorld(this);
        if (activeInHierarchy_ && ref.activeSelf_)
            ref.PropagateActivate();
    }
    return ref;
}

std::unique_ptr<GameObject> GameObject::Detach() {
    auto& siblings = parent_ ? parent_->children_ : world_->roots_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    if (it == siblings.end())
        return nullptr;
    // Ownership is taken before the erase, which would otherwise destroy this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    ++world_->hierarchyVersion_;
    parent_ = nullptr;
    return self;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    // Walks up from the new parent to prevent a cycle of ownership: with A above B above C, moving
    // A under C visits C, B and then A, and is refused.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            world_->Log().Warning("'" + name_ + "' cannot move under '" + parent->name_ +
                                  "': that is itself or below it");
            return;
        }
    // The world pose is read while the old parent is still linked, since Detach clears parent_.
    const Vector3 position = transform_.Position();
    const Quaternion rotation = transform_.Rotation();
    const Vector3 scale = transform_.LossyScale();
    if (!inWorld_ || (parent && !parent->inWorld_)) {
        // Trees outside the world are put together with AddChild.
        world_->Log().Warning("'" + name_ + "' cannot change parent outside the world; use AddChild");
        return;
    }
    const bool wasActive = activeInHierarchy_;
    std::unique_ptr<GameObject> self = Detach();
    if (!self)
        return;
    parent_ = parent;
    auto& siblings = parent ? parent->children_ : world_->roots_;
    // The object becomes the last child or root, whatever its place was before.
    siblings.push_back(std::move(self));
    ++world_->hierarchyVersion_;
    if (worldPositionStays) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        // Keeps the world scale as far as a per-axis scale can (exact unless turned under a
        // non-uniform parent).
        const Vector3 parentScale = parent ? parent->transform_.LossyScale() : Vector3::One();
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3. A parent scale of
        // 0 keeps the world value instead of dividing by zero.
        auto div = [](float a, float b) {
            return b == 0.0f ? a : a / b;
        };
        transform_.SetLocalScale(
            {div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)});
    }
    // Hooks run only if the effective state changes: a move between two active parents runs none,
    // while a move under an inactive parent deactivates the subtree. The scene root counts as
    // active.
    const bool nowActive = activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (nowActive && !wasActive)
        PropagateActivate();
    else if (!nowActive && wasActive)
        PropagateDeactivate();
}

} // namespace engine
