#pragma once

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <memory>

// Owning handles for the Detour objects, freed by Detour's own functions.
namespace engine::nav_detail {

struct NavMeshFree {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct NavQueryFree {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
struct CrowdFree {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

using NavMeshHandle = std::unique_ptr<dtNavMesh, NavMeshFree>;
using NavQueryHandle = std::unique_ptr<dtNavMeshQuery, NavQueryFree>;
using CrowdHandle = std::unique_ptr<dtCrowd, CrowdFree>;

} // namespace engine::nav_detail
