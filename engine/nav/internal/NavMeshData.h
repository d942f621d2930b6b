#pragma once

#include "engine/nav/internal/DetourHandles.h"

#include <vector>

namespace engine {
class NavMeshAgent;
}

namespace engine::nav_detail {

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
};

} // namespace engine::nav_detail
