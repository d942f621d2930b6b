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
// Pooled objects coming and going change the hierarchy most frames in a battle, and a walk
// of the whole scene costs a millisecond at a thousand soldiers; so after a change the scene
// is walked again a few roots a frame, about this many objects, and the candidates found by
// the last finished walk stand meanwhile. They include inactive objects, so the truck turning
// into the robot moves the focus at once.
constexpr int FocusWalkObjects = 1024;

bool FocusTag(const GameObject& object) {
    return object.CompareTag(NavigationSystem::PlayerTag) || object.CompareTag(NavigationSystem::CameraTag);
}
} // namespace

int NavigationSystem::FindFocus(const GameObject& object) {
    if (object.MarkedForDestroy())
        return 1;
    if (FocusTag(object))
        walkFound_.emplace_back(const_cast<GameObject*>(&object));
    int visited = 1;
    for (const auto& child : object.Children())
        visited += FindFocus(*child);
    return visited;
}

void NavigationSystem::UpdateFocus(World& world) {
    const auto& roots = world.Roots();
    if (world.SceneGeneration() != focusScene_ || !focusWalked_) {
        // A new scene: walked whole, so its first frame already knows where the player is.
        walkFound_.clear();
        for (const auto& root : roots)
            FindFocus(*root);
        candidates_.swap(walkFound_);
        focusScene_ = world.SceneGeneration();
        focusWalked_ = true;
        walkVersion_ = world.HierarchyVersion();
        walkRoot_ = 0;
    } else if (walkRoot_ > 0 || world.HierarchyVersion() != walkVersion_) {
        if (walkRoot_ == 0) {
            walkFound_.clear();
            walkVersion_ = world.HierarchyVersion();
        }
        // By index: roots that come or go meanwhile are seen by the next walk.
        for (int visited = 0; walkRoot_ < roots.size() && visited < FocusWalkObjects; ++walkRoot_)
            visited += FindFocus(*roots[walkRoot_]);
        if (walkRoot_ >= roots.size()) {
            candidates_.swap(walkFound_);
            walkRoot_ = 0;
        }
    }
    focus_.clear();
    for (const Ref<GameObject>& candidate : candidates_)
        if (const GameObject* object = candidate.Get();
            object && object->ActiveInHierarchy() && FocusTag(*object))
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
