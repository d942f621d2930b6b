#pragma once

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

class GameObject;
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

    // Where the player is: the world positions of the active objects tagged "Player" or
    // "MainCamera", taken at this frame's update. Agents far from all of them get the
    // crowd's cheaper update (NavMeshSurface::detailDistance); with none, every agent gets
    // the full one.
    const std::vector<Vector3>& Focus() const { return focus_; }
    static constexpr const char* PlayerTag = "Player";
    static constexpr const char* CameraTag = "MainCamera";

    // For the navigation components.
    void Add(NavMeshSurface& surface);
    void Remove(NavMeshSurface& surface);
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);

private:
    void UpdateFocus(World& world);
    int FindFocus(const GameObject& object); // objects visited

    std::vector<NavMeshSurface*> surfaces_;
    std::vector<NavMeshAgent*> agents_; // enabled agents, in a crowd or not
    int generation_ = 0;
    std::vector<Ref<GameObject>> candidates_; // tagged objects, active or not, of the last walk
    std::vector<Ref<GameObject>> walkFound_;  // those of the walk under way
    std::vector<Vector3> focus_;              // the active candidates' positions this frame
    std::size_t walkRoot_ = 0;                // the next root of the walk under way; 0 between walks
    std::uint64_t walkVersion_ = 0;           // the world's hierarchy when the last walk began
    int focusScene_ = -1;                     // the scene the candidates were found in
    bool focusWalked_ = false;
};

} // namespace engine
