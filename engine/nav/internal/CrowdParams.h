#pragma once

#include "engine/core/Vector3.h"
#include "engine/nav/internal/NavAgentParams.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <algorithm>
#include <limits>
#include <vector>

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

// Agents far from the player (beyond the surface's detailDistance from every focus) take a
// cheaper crowd update: one crowd update every FarEvery frames standing for all of them
// (VeryFarEvery beyond twice the distance), no avoidance or keeping apart (a collision still
// pushes them aside), no path straightening or corridor mending, neighbours looked for only
// as far as one could touch them. Near agents get exactly the full update.
constexpr int FarEvery = 2;
constexpr int VeryFarEvery = 4;
// An agent goes further out only beyond a border by this much and comes back in within it,
// so one walking along a border does not switch back and forth.
constexpr float DetailMargin = 4.0f; // units

// Whether an agent updated every `every` frames takes its update in crowd frame `frame`.
// All agents of one pace update in the same frames, so they meet each other; far ones in odd
// frames and very far ones in every fourth even frame, so no frame carries both.
inline bool UpdateFrame(long frame, int every) {
    return frame % every == (every == FarEvery ? 1 : 0);
}

// Every how many frames the agent at `position` takes a crowd update, from its distance to
// the nearest point of `focus` and how often it did so far (`was`).
inline int UpdateEvery(const float* position, const std::vector<Vector3>& focus, float detail, int was) {
    float nearest = std::numeric_limits<float>::infinity();
    for (const Vector3& point : focus) {
        const float d[3] = {point.x - position[0], point.y - position[1], point.z - position[2]};
        nearest = std::min(nearest, dtVlenSqr(d));
    }
    auto beyond = [&](float border, bool out) {
        const float limit = out ? border : border + DetailMargin;
        return nearest >= limit * limit;
    };
    if (beyond(2.0f * detail, was >= VeryFarEvery))
        return VeryFarEvery;
    return beyond(detail, was >= FarEvery) ? FarEvery : 1;
}

// Sets this frame's steering and neighbour range of the agent at `index`. One standing with
// nowhere to go plans no way round others (they steer round it) and looks only as far as an
// agent that could touch it (`maxRadius`: the crowd's largest), so a push still moves it.
inline void Budget(dtCrowdAgent& agent, int index, long frame, bool avoidOthers, float maxRadius, bool far) {
    const bool standing = agent.targetState == DT_CROWDAGENT_TARGET_NONE &&
                          dtVlenSqr(agent.vel) < StandingSpeed * StandingSpeed;
    const float range = standing || far ? agent.params.radius + maxRadius : agent.params.radius * QueryRadii;
    // Setting off again: its walls are gathered anew over the wider range.
    if (range > agent.params.collisionQueryRange)
        agent.boundary.reset();
    agent.params.collisionQueryRange = range;
    if (standing)
        agent.params.updateFlags = 0;
    else if (far)
        agent.params.updateFlags = DT_CROWD_ANTICIPATE_TURNS;
    else
        agent.params.updateFlags = CrowdFlags(agent, index, frame, avoidOthers);
}

// One crowd update of dt standing for `scale` frames: the agent moves as it would over
// scale * dt, so its speed limit is scaled and its acceleration limit by the square (the
// crowd integrates velocity and position over dt). Velocities are kept in units/s between
// updates; Quicken before the update, Settle after it.
inline void Quicken(dtCrowdAgent& agent, float scale, const NavAgentParams& p) {
    agent.params.maxSpeed = p.speed * scale;
    agent.params.maxAcceleration = p.acceleration * scale * scale;
    dtVscale(agent.vel, agent.vel, scale);
    if (agent.targetState == DT_CROWDAGENT_TARGET_VELOCITY) // the wanted velocity
        dtVscale(agent.targetPos, agent.targetPos, scale);
}

inline void Settle(dtCrowdAgent& agent, float scale, const NavAgentParams& p) {
    agent.params.maxSpeed = p.speed;
    agent.params.maxAcceleration = p.acceleration;
    const float back = 1.0f / scale;
    dtVscale(agent.vel, agent.vel, back);
    dtVscale(agent.nvel, agent.nvel, back);
    dtVscale(agent.dvel, agent.dvel, back);
    if (agent.targetState == DT_CROWDAGENT_TARGET_VELOCITY)
        dtVscale(agent.targetPos, agent.targetPos, back);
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
