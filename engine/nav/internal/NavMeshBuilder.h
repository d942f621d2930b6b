#pragma once

#include "engine/nav/internal/DetourHandles.h"
#include "engine/nav/internal/NavBuildSettings.h"
#include "engine/nav/internal/NavGeometry.h"

#include <string>

namespace engine::nav_detail {

// Builds a tiled Detour navigation mesh from world triangles with Recast. Tiles keep each
// polygon mesh small whatever the level's size, and only tiles with walkable area are
// stored. Null with `error` set when nothing walkable came out or Recast refused.
NavMeshHandle BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings,
                           NavBuildStats& stats, std::string& error);

} // namespace engine::nav_detail
