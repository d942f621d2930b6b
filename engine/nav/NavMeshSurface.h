#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Vector3.h"

#include <memory>
#include <string>

namespace engine {

class NavMeshAgent;
class NavigationSystem;
namespace nav_detail {
struct NavMeshData;
} // namespace nav_detail

// A navigation mesh over a level, with the crowd that moves the agents standing on it.
// Built from the static colliders (no non-kinematic Rigidbody, not triggers, not under a
// NavMeshAgent, layer in layerMask) under its object, or in the whole world with
// collectAll, when the object becomes active and enabled; the build happens before the
// first agent or query needs it and at the latest in that frame's navigation update. Freed,
// crowd and all, when disabled, deactivated or destroyed; the agents on it stand still.
// All values in world units unless noted.
class NavMeshSurface : public Component {
public:
    static constexpr const char* TypeName = "NavMeshSurface";
    static void Describe(TypeBuilder<NavMeshSurface>& type);

    float agentRadius = 0.5f; // walls are kept this far away, > 0
    float agentHeight = 2.0f; // headroom an agent needs, > 0
    float maxSlope = 45.0f;   // degrees, 0..89: steeper ground is not walkable
    float stepHeight = 0.4f;  // ledges an agent steps up or down, >= 0
    float cellSize = 0.2f;    // horizontal cell of the build, 0.05..2; finer is slower
    int layerMask = -1;       // the collider layers taken, as physics masks
    bool collectAll = false;  // every static collider of the world, not only those below
    Vector3 volumeCenter;     // from the object's position (world axes)
    Vector3 volumeSize;       // the box built in; zero on any axis builds everything
    int maxAgents = 128;      // the crowd's first capacity, 1..4096; it grows when full
    // Agents farther than this from every focus of the navigation (the player, the main
    // camera: NavigationSystem::Focus) take the crowd's cheaper update, at half rate (a
    // quarter beyond twice this) without avoidance; nearer ones the full update. >= 0; 0
    // gives every agent the full update.
    float detailDistance = 40.0f;

    NavMeshSurface();
    ~NavMeshSurface() override;

    // Rebuilds now from the current colliders; false (and logged, naming the object) when
    // nothing walkable came out. Agents on the old mesh are placed on the new one.
    bool BuildNavMesh();
    // Frees the mesh and the crowd now; the agents on it stand still.
    void RemoveData();
    // A mesh is built (building first if one is due).
    bool HasNavMesh();
    bool HasCrowd() const;  // the crowd exists (only while a mesh does)
    int AgentCount() const; // agents in the crowd
    int PolygonCount() const;
    double BuildMilliseconds() const; // the last build's wall time

    // The nearest point of the mesh within `range` of `position` (horizontally, and within
    // max(range, agentHeight) vertically). False when none or no mesh.
    bool SamplePosition(Vector3 position, float range, Vector3& onMesh);

    void OnEnable() override;
    void OnDisable() override;

    // For the navigation module.
    nav_detail::NavMeshData* Data() { return data_.get(); }
    // Builds when a build is due; true when a mesh exists afterwards.
    bool EnsureBuilt();
    // One crowd step of `dt` seconds and the agents' transforms follow.
    void UpdateCrowd(float dt);
    // Puts the agent in the crowd at `position` (already on the mesh); its crowd index or -1.
    int AddAgent(NavMeshAgent& agent, Vector3 position);
    void RemoveAgent(int index);

private:
    bool MakeCrowd(int capacity);
    bool GrowCrowd();
    void DetachAgents();
    std::string Who() const;
    float DetailDistance();

    std::unique_ptr<nav_detail::NavMeshData> data_;
    NavigationSystem* system_ = nullptr;
    bool buildDue_ = false;
    int polygons_ = 0;
    long frames_ = 0; // crowd updates so far
    double buildMs_ = 0.0;
    bool warnedDetail_ = false;
};

} // namespace engine
