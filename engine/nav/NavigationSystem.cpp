#include "engine/nav/NavigationSystem.h"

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
    for (std::size_t i = 0; i < surfaces_.size(); ++i)
        surfaces_[i]->UpdateCrowd(dt);
}

} // namespace engine
