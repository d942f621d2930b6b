#pragma once

#include "engine/core/System.h"

#include <vector>

namespace engine {

class NavMeshAgent;
class NavMeshSurface;
class World;

// Runs the navigation once a frame, after the frame callbacks, delayed calls and timed
// sequences and before animation and the late callbacks (OnAnimate, as the first system of
// that stage): due surfaces are built, then, when game time moves, every crowd advances by
// the frame's scaled time and the agents' transforms follow. Physics steps that decided
// destinations in this frame are seen by this frame's update.
class NavigationSystem : public System {
public:
    // The world's navigation system, or null when the app added none.
    static NavigationSystem* Of(const World& world);

    void OnAnimate(World& world) override;
    ProfileSection Section() const override { return ProfileSection::Navigation; }

    // Surfaces enabled in the world, in the order they were enabled.
    const std::vector<NavMeshSurface*>& Surfaces() const { return surfaces_; }

    // Counts changes to the surfaces (enabled, built, freed), so agents that found no mesh
    // know when to look again.
    int Generation() const { return generation_; }
    void SurfacesChanged() { ++generation_; }

    // For the navigation components.
    void Add(NavMeshSurface& surface);
    void Remove(NavMeshSurface& surface);
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);

private:
    std::vector<NavMeshSurface*> surfaces_;
    std::vector<NavMeshAgent*> agents_; // enabled agents, in a crowd or not
    int generation_ = 0;
};

} // namespace engine
