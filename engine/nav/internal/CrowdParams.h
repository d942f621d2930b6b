#pragma once

#include "engine/nav/internal/NavAgentParams.h"

#include <DetourCrowd.h>

namespace engine {
class NavMeshSurface;
}

namespace engine::nav_detail {

inline dtCrowdAgentParams ToCrowdParams(const NavAgentParams& p, void* user) {
    dtCrowdAgentParams params{};
    params.radius = p.radius;
    params.height = p.height;
    params.maxAcceleration = p.acceleration;
    params.maxSpeed = p.speed;
    // Neighbours and walls within a few radii; wider ranges cost more than they steer.
    params.collisionQueryRange = p.radius * 8.0f;
    params.pathOptimizationRange = p.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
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
