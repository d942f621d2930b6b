#pragma once

#include "engine/nav/internal/NavAgentParams.h"

#include <DetourCrowd.h>

namespace engine {
class NavMeshSurface;
}

namespace engine::nav_detail {

// Steering every agent gets every frame; the dearer parts are given out by CrowdFlags.
constexpr unsigned char SteadyFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
// Frames between an agent's straightenings of its path (a ray cast along it); agents take
// turns, so each frame straightens one in this many.
constexpr int StraightenEvery = 8;

// This frame's steering for the agent at `index`: avoidance (velocity sampling, the crowd's
// dearest work) only with other agents near it in the last update, where walls alone are
// kept by its corridor; path straightening in turns.
// An agent that does not avoid others neither samples velocities nor keeps apart.
inline unsigned char CrowdFlags(const dtCrowdAgent& agent, int index, long frame, bool avoidOthers) {
    unsigned char flags = SteadyFlags;
    if (!avoidOthers)
        flags &= static_cast<unsigned char>(~DT_CROWD_SEPARATION);
    else if (agent.nneis > 0)
        flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    if ((frame + index) % StraightenEvery == 0)
        flags |= DT_CROWD_OPTIMIZE_VIS;
    return flags;
}

inline dtCrowdAgentParams ToCrowdParams(const NavAgentParams& p, void* user) {
    dtCrowdAgentParams params{};
    params.radius = p.radius;
    params.height = p.height;
    params.maxAcceleration = p.acceleration;
    params.maxSpeed = p.speed;
    // Neighbours and walls within a few radii; wider ranges cost more than they steer.
    params.collisionQueryRange = p.radius * 6.0f;
    params.pathOptimizationRange = p.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = SteadyFlags | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    params.userData = user;
    return params;
}

// A point of a mesh found near a wanted one.
struct NavSnap {
    NavMeshSurface* surface = nullptr;
    dtPolyRef ref = 0; // the polygon under the point
    float point[3] = {0, 0, 0};
};

} // namespace engine::nav_detail
