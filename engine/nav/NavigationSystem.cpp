#include "engine/nav/NavigationSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>

namespace engine {

NavigationSystem* NavigationSystem::Of(const World& world) {
    return world.GetSystem<NavigationSystem>();
}

void NavigationSystem::Add(NavMeshSurface& surface) {
    if (std::find(surfaces_.begin(), surfaces_.end(), &surface) == surfaces_.end())
        surfaces_.push_back(&surface);
    SurfacesChanged();
}

void NavigationSystem::Remove(NavMeshSurface& surface) {
    std::erase(surfaces_, &surface);
    SurfacesChanged();
}

void NavigationSystem::Add(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end())
        agents_.push_back(&agent);
}

void NavigationSystem::Remove(NavMeshAgent& agent) {
    std::erase(agents_, &agent);
}

namespace {
// A search of the scene for the focus costs a walk of every object, and pooled objects
// coming and going change the hierarchy most frames in a battle: after a change the focus
// is looked for again at once only when one of those kept went (the truck turning into the
// robot), else at most this often.
constexpr int FocusSearchFrames = 30;
} // namespace

void NavigationSystem::FindFocus(const GameObject& object) {
    if (!object.ActiveSelf() || object.MarkedForDestroy())
        return;
    if (object.CompareTag(PlayerTag) || object.CompareTag(CameraTag))
        focusObjects_.emplace_back(const_cast<GameObject*>(&object));
    for (const auto& child : object.Children())
        FindFocus(*child);
}

void NavigationSystem::UpdateFocus(World& world) {
    bool lost = false;
    for (const Ref<GameObject>& kept : focusObjects_) {
        const GameObject* object = kept.Get();
        lost = lost || !object || !object->ActiveInHierarchy() ||
               !(object->CompareTag(PlayerTag) || object->CompareTag(CameraTag));
    }
    const bool changed = world.HierarchyVersion() != focusVersion_;
    if (focusAge_ >= 0)
        ++focusAge_;
    if (focusAge_ < 0 || (changed && (lost || focusAge_ >= FocusSearchFrames))) {
        focusObjects_.clear();
        for (const auto& root : world.Roots())
            FindFocus(*root);
        focusVersion_ = world.HierarchyVersion();
        focusAge_ = 0;
    }
    focus_.clear();
    for (const Ref<GameObject>& kept : focusObjects_)
        if (const GameObject* object = kept.Get(); object && object->ActiveInHierarchy())
            focus_.push_back(object->GetTransform().Position());
}

void NavigationSystem::OnAnimate(World& world) {
    // By index: a build may log, and nothing here adds or removes surfaces, but guard anyway.
    for (std::size_t i = 0; i < surfaces_.size(); ++i)
        surfaces_[i]->EnsureBuilt();
    // Agents that are not in a crowd yet look for one (each warns once when it finds none).
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (!agents_[i]->Surface())
            agents_[i]->TryAttach();
    const float dt = world.Time().deltaTime;
    if (!(dt > 0.0f))
        return;
    UpdateFocus(world);
    for (std::size_t i = 0; i < surfaces_.size(); ++i)
        surfaces_[i]->UpdateCrowd(dt);
}

} // namespace engine
