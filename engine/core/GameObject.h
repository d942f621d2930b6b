#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

template <class T> const TypeInfo& TypeOf();

// A scene object: name, tag, layer, active flag, transform, ordered children and
// components. It owns its children and components.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; } // 0..31
    void SetLayer(int layer) { layer_ = layer; }
    // The id the object had in its scene or template file (empty for objects made in code).
    const std::string& FileId() const { return fileId_; }
    void SetFileId(std::string id) { fileId_ = std::move(id); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Activation runs Awake/OnEnable down the subtree (parent first); deactivation runs
    // OnDisable and ends the timed sequences of every component below.
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    World& GetWorld() const { return *world_; }

    GameObject* Parent() const { return parent_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    GameObject* Child(int index) const;
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    // Moves this object under `parent` (null: to the scene root).
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // Takes ownership of `child` as the last child; lifecycle runs if it becomes active.
    GameObject& AddChild(std::unique_ptr<GameObject> child);
    // The first descendant (depth first) with this name, active or not.
    GameObject* FindChild(std::string_view name) const;

    template <class T> T& AddComponent() {
        auto component = std::make_unique<T>();
        T& ref = *component;
        Attach(std::move(component), TypeOf<T>());
        return ref;
    }
    Component& AddComponent(const TypeInfo& type);
    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->removed_)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        GetComponents(found);
        return found;
    }
    // Appends to `out` instead: a caller that keeps `out` allocates nothing once it is large enough.
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->removed_)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
    }
    // This object first, then descendants depth first; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        GetComponents(out);
        for (const auto& child : children_)
            child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }
    // The component whose type has this name (as in scene files), or null.
    Component* GetComponentByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    bool InWorld() const { return inWorld_; }
    bool MarkedForDestroy() const { return markedForDestroy_; }
    bool Persistent() const { return persistent_; }

private:
    friend class World;
    friend class Component;

    void Attach(std::unique_ptr<Component> component, const TypeInfo& type);
    void EnterWorld(GameObject* parent);
    void PropagateActivate();
    void MarkActiveTree();
    void RunActivation();
    void PropagateDeactivate();
    std::unique_ptr<GameObject> Detach();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string fileId_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inWorld_ = false;
    bool markedForDestroy_ = false;
    bool persistent_ = false;
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine
