#pragma once

#include "engine/nav/internal/DetourHandles.h"

#include <vector>

namespace engine {
class NavMeshAgent;
}

namespace engine::nav_detail {

// How the crowd updates the agent in one of its slots (see CrowdParams.h).
struct AgentPace {
    int every = 1;       // frames between its crowd updates: 1 near the player, more far off
    int waited = 0;      // crowd updates it sat out since its last one
    float owed = 0.0f;   // seconds of them, the frames' times differing
    bool sitOut = false; // out of this frame's crowd update
    float scale = 1.0f;  // this update stands for this many times its own time
};

// One built surface: the Detour mesh, a query for snapping points to it, and the crowd
// that moves the agents on it. Freed together when the surface goes.
struct NavMeshData {
    NavMeshHandle mesh;
    NavQueryHandle query;
    CrowdHandle crowd;
    dtQueryFilter filter;
    int capacity = 0;                  // agents the crowd holds before it must grow
    float maxAgentRadius = 0.0f;       // units, what the crowd was made for
    std::vector<NavMeshAgent*> agents; // by crowd index; null where free
    std::vector<AgentPace> paces;      // by crowd index
};

} // namespace engine::nav_detail
