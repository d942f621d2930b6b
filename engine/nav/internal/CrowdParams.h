#pragma once

#include "engine/nav/internal/NavAgentParams.h"

#include <DetourCommon.h>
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
// Slower than this (units/s) an agent without a target counts as standing.
constexpr float StandingSpeed = 0.01f;

// Neighbours and walls within this many radii steer an agent on its way; wider ranges cost
// more than they steer.
constexpr float QueryRadii = 6.0f;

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

// Sets this frame's steering and neighbour range of the agent at `index`. One standing with
// nowhere to go plans no way round others (they steer round it) and looks only as far as an
// agent that could touch it (`maxRadius`: the crowd's largest), so a push still moves it.
inline void Budget(dtCrowdAgent& agent, int index, long frame, bool avoidOthers, float maxRadius) {
    const bool standing = agent.targetState == DT_CROWDAGENT_TARGET_NONE &&
                          dtVlenSqr(agent.vel) < StandingSpeed * StandingSpeed;
    const float range = standing ? agent.params.radius + maxRadius : agent.params.radius * QueryRadii;
    // Setting off again: its walls are gathered anew over the wider range.
    if (range > agent.params.collisionQueryRange)
        agent.boundary.reset();
    agent.params.collisionQueryRange = range;
    agent.params.updateFlags = standing ? 0 : CrowdFlags(agent, index, frame, avoidOthers);
}

inline dtCrowdAgentParams ToCrowdParams(const NavAgentParams& p, void* user) {
    dtCrowdAgentParams params{};
    params.radius = p.radius;
    params.height = p.height;
    params.maxAcceleration = p.acceleration;
    params.maxSpeed = p.speed;
    params.collisionQueryRange = p.radius * QueryRadii;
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
