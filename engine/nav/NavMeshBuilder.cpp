/*
 * Turns collider triangles into a tiled Detour navigation mesh, using Recast for the work on each
 * tile. The bounds are settled first, then one configuration and one tile size are worked out for
 * the whole level, so that neighbouring tiles agree in cell size and height. Each tile picks its
 * triangles and takes them through voxels, contours and polygons to a block of Detour data, which
 * the mesh then owns. An empty tile is skipped, while a failed one ends the build with a null
 * handle and a reason in the error string.
 */
#include "engine/nav/internal/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace engine::nav_detail {

namespace {

// The walkable flag every navigation polygon carries; the crowd's filter asks for it.
constexpr unsigned short WalkableFlag = 1;
// Detour's own limit as well: dtCreateNavMeshData refuses polygons with more corners than this.
constexpr int VertsPerPoly = 6;
// Polygon references are 32 bits: tile and polygon indices share 22 of them with the salt.
constexpr int RefBits = 22;

// Recast's objects must go back through its own free functions; these deleters let BuildTile
// return early at any step without leaking one.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The smallest number of bits that can number count things: 1 gives 0, 5 gives 3 and 8 gives 3 as
// well.
int BitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count)
        ++bits;
    return bits;
}

// The geometry's bounds, cut to the build volume when there is one.
bool Bounds(const NavGeometry& geometry, const NavBuildSettings& settings, float* bmin, float* bmax) {
    // rcCalcBounds reads the first vertex unasked, so the geometry must not be empty; BuildNavMesh
    // turns away zero triangles before it comes here.
    rcCalcBounds(geometry.vertices.data(), geometry.VertexCount(), bmin, bmax);
    if (settings.bounded) {
        const float lo[3] = {settings.boundsMin.x, settings.boundsMin.y, settings.boundsMin.z};
        const float hi[3] = {settings.boundsMax.x, settings.boundsMax.y, settings.boundsMax.z};
        // Keeps the overlap of the two boxes. Where they don't meet, a minimum ends up above its
        // maximum, and the test below reports that.
        for (int i = 0; i < 3; ++i) {
            bmin[i] = std::max(bmin[i], lo[i]);
            bmax[i] = std::min(bmax[i], hi[i]);
        }
    }
    // A perfectly flat floor has no height and still passes, but the ground plan must have some
    // extent in both directions.
    return bmin[0] < bmax[0] && bmin[2] < bmax[2] && bmin[1] <= bmax[1];
}

// Recast's cell counts for the agent; shared by every tile of tileX x tileZ cells.
rcConfig TileConfig(const NavBuildSettings& settings, const float* bmin, const float* bmax, int tileX,
                    int tileZ) {
    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    // Recast rounds surfaces up to whole cells; fine cells keep the mesh close to the ground.
    cfg.ch = std::clamp(settings.cellSize * 0.25f, 0.02f, 0.1f);
    // Spans count height in 13 bits: a level taller than that many cells gets coarser ones
    // rather than losing what lies above.
    cfg.ch = std::max(cfg.ch, (bmax[1] - bmin[1]) / static_cast<float>(RC_SPAN_MAX_HEIGHT - 1));
    // Sizes in world units become whole cells, rounded to the strict side: height and radius up,
    // climb down. With cells of 0.2 and a cell height of 0.05, a height of 1.83 gives 37 cells, a
    // step of 0.42 gives 8 and a radius of 0.5 gives 3.
    cfg.walkableSlopeAngle = settings.maxSlope;
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(settings.stepHeight / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(settings.agentRadius / cfg.cs)));
    // Edges are split at 12 world units, counted in cells: 48 of them at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = VertsPerPoly;
    cfg.tileSize = std::max(tileX, tileZ);
    // Each tile is built with a margin from its neighbours' ground, so that erosion and regions
    // come out right up to the seam. A radius of 3 cells gives a border of 6, and a tile of 64
    // cells is then 76 wide. Whoever needs the bare tile size takes the border off twice again.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = tileX + cfg.borderSize * 2;
    cfg.height = tileZ + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // These are the bounds of the whole level. BuildTile replaces x and z in its own copy but
    // keeps y, so heights are counted from the same base in all tiles.
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    return cfg;
}

// Everything one tile build keeps alive until its Detour data is made.
struct TileScratch {
    std::vector<int> triangles;        // indices of the triangles over this tile
    std::vector<unsigned char> areas;  // walkable or not, per picked triangle
    std::vector<float> triangleBounds; // minx, minz, maxx, maxz per input triangle
};

// One tile's Detour data, or null when the tile holds nothing walkable.
unsigned char* BuildTile(rcContext& ctx, const NavGeometry& geometry, const NavBuildSettings& settings,
                         rcConfig cfg, int tx, int ty, const float* origin, TileScratch& scratch,
                         int& dataSize, int& polygons, bool& failed) {
    // The configuration comes in by value, so the changes to its bounds stay within this tile.
    // With 64 cells of 0.25 a tile is 16 units wide: tile 2 starts 32 units from the origin, and a
    // border of 6 cells widens its span from 32..48 to 30.5..49.5.
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    const float tileWorldX = static_cast<float>(cfg.width - 2 * cfg.borderSize) * cfg.cs;
    const float tileWorldZ = static_cast<float>(cfg.height - 2 * cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = origin[0] + static_cast<float>(tx) * tileWorldX;
    cfg.bmin[2] = origin[2] + static_cast<float>(ty) * tileWorldZ;
    cfg.bmax[0] = cfg.bmin[0] + tileWorldX;
    cfg.bmax[2] = cfg.bmin[2] + tileWorldZ;
    // Kept before the border is added, as Detour wants the bare square further down.
    const float tileMin[2] = {cfg.bmin[0], cfg.bmin[2]};
    const float tileMax[2] = {cfg.bmax[0], cfg.bmax[2]};
    cfg.bmin[0] -= border;
    cfg.bmin[2] -= border;
    cfg.bmax[0] += border;
    cfg.bmax[2] += border;

    scratch.triangles.clear();
    const int count = geometry.TriangleCount();
    for (int t = 0; t < count; ++t) {
        const float* b = &scratch.triangleBounds[static_cast<std::size_t>(t) * 4];
        // Compares with the widened box, so a triangle near a seam is picked by several tiles. One
        // that merely touches the box is kept too.
        if (b[0] > cfg.bmax[0] || b[2] < cfg.bmin[0] || b[1] > cfg.bmax[2] || b[3] < cfg.bmin[2])
            continue;
        // The indices still point into the shared vertex array, so no vertices are copied per
        // tile.
        const int* tri = &geometry.triangles[static_cast<std::size_t>(t) * 3];
        scratch.triangles.insert(scratch.triangles.end(), tri, tri + 3);
    }
    // Null with failed left unset means an empty tile, which is no error; every real failure below
    // sets failed before it returns null.
    if (scratch.triangles.empty())
        return nullptr;
    const int picked = static_cast<int>(scratch.triangles.size() / 3);

    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        failed = true;
        return nullptr;
    }
    // Recast only writes the triangles it finds walkable, so the others must be zero beforehand;
    // the scratch still holds the last tile's marks.
    scratch.areas.assign(static_cast<std::size_t>(picked), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices.data(), geometry.VertexCount(),
                            scratch.triangles.data(), picked, scratch.areas.data());
    if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), geometry.VertexCount(),
                              scratch.triangles.data(), scratch.areas.data(), picked, *solid,
                              cfg.walkableClimb)) {
        failed = true;
        return nullptr;
    }
    // The order matters: the first filter makes low obstacles walkable when they can be stepped
    // onto, the second drops spans without headroom. The other way round, the first could bring
    // back spans just dropped.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
        failed = true;
        return nullptr;
    }
    // The compact field holds all that the later steps read, so the larger voxel field is given
    // back early.
    solid.reset();
    // Erosion comes first, so the regions cover only ground where the agent's centre can stand
    // clear of walls and edges. Layer regions need no distance field, which is why none is built.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) ||
        !rcBuildLayerRegions(&ctx, *compact, cfg.borderSize, cfg.minRegionArea)) {
        failed = true;
        return nullptr;
    }
    std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        failed = true;
        return nullptr;
    }
    // There may be triangles and still no contour, for instance when erosion ate a narrow ledge
    // whole.
    if (contours->nconts == 0)
        return nullptr;
    std::unique_ptr<rcPolyMesh, PolyMeshFree> mesh(rcAllocPolyMesh());
    std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
    if (!mesh || !detail || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh) ||
        !rcBuildPolyMeshDetail(&ctx, *mesh, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *detail)) {
        failed = true;
        return nullptr;
    }
    if (mesh->npolys == 0)
        return nullptr;
    // A polygon with no flag set can't pass a Detour filter that asks for one, so only walkable
    // areas are open to paths.
    for (int i = 0; i < mesh->npolys; ++i)
        mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? WalkableFlag : 0;

    // These pointers are only lent: dtCreateNavMeshData copies what it needs into a single block,
    // so mesh and detail may be freed on return. Fields left at zero mean there are no off-mesh
    // links.
    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these three in world units, unlike the cell counts given to Recast.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.stepHeight;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    // The tile's own square, so neighbours meet edge to edge.
    params.bmin[0] = tileMin[0];
    params.bmin[2] = tileMin[1];
    params.bmax[0] = tileMax[0];
    params.bmax[2] = tileMax[1];
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        failed = true;
        return nullptr;
    }
    // The block now belongs to the caller, who must hand it to the mesh or release it with dtFree.
    polygons = mesh->npolys;
    return data;
}

} // namespace

// Returns null with the reason in error whenever there is no usable mesh. The stats are filled
// along the way, and the time is written only after the last tile, also when nothing walkable came
// out.
NavMeshHandle BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings,
                           NavBuildStats& stats, std::string& error) {
    const auto started = std::chrono::steady_clock::now();
    stats = {};
    stats.triangles = geometry.TriangleCount();
    if (stats.triangles == 0) {
        error = "no static colliders to build from";
        return nullptr;
    }
    float bmin[3];
    float bmax[3];
    if (!Bounds(geometry, settings, bmin, bmax)) {
        error = "the colliders lie outside the build volume";
        return nullptr;
    }
    // Room above the highest surface for the agents standing on it.
    bmax[1] += settings.agentHeight;
    int gridW = 0;
    int gridH = 0;
    rcCalcGridSize(bmin, bmax, settings.cellSize, &gridW, &gridH);
    // As few tiles as the largest tile allows, each sized to share the bounds evenly: every
    // tile costs its border twice over, and cells beyond the bounds are built for nothing.
    const int maxTile = std::max(16, settings.maxTileCells);
    // Rounds up: 300 cells with a largest tile of 128 need 3 tiles, and each is then 100 cells
    // wide rather than 128, 128 and 44. At least one tile is kept, since the count divides the
    // grid below.
    const int tilesX = std::max(1, (gridW + maxTile - 1) / maxTile);
    const int tilesY = std::max(1, (gridH + maxTile - 1) / maxTile);
    const rcConfig cfg =
        TileConfig(settings, bmin, bmax, (gridW + tilesX - 1) / tilesX, (gridH + tilesY - 1) / tilesY);
    const int tileBits = BitsFor(tilesX * tilesY);
    // At 14 bits there are 16384 tiles and 8 bits left over, so a tile may hold 256 polygons; more
    // tiles would leave too few.
    if (tileBits > 14) {
        error = "the level is too large: " + std::to_string(tilesX) + " x " + std::to_string(tilesY) +
                " tiles (raise cellSize or bound the volume)";
        return nullptr;
    }

    NavMeshHandle navMesh(dtAllocNavMesh());
    dtNavMeshParams meshParams{};
    // The origin and tile size must match those BuildTile works with, since Detour finds the tile
    // under a point from them.
    rcVcopy(meshParams.orig, bmin);
    meshParams.tileWidth = static_cast<float>(cfg.width - 2 * cfg.borderSize) * cfg.cs;
    meshParams.tileHeight = static_cast<float>(cfg.height - 2 * cfg.borderSize) * cfg.cs;
    // Rounded up to a power of two: 3 x 2 tiles take 3 bits, giving room for 8 tiles and 19 bits,
    // or 524288 polygons, in each.
    meshParams.maxTiles = 1 << tileBits;
    meshParams.maxPolys = 1 << (RefBits - tileBits);
    if (!navMesh || dtStatusFailed(navMesh->init(&meshParams))) {
        error = "Detour refused the navigation mesh";
        return nullptr;
    }

    TileScratch scratch;
    // Worked out once, so the search for triangles in each tile compares four numbers instead of
    // reading three vertices.
    scratch.triangleBounds.resize(static_cast<std::size_t>(stats.triangles) * 4);
    for (int t = 0; t < stats.triangles; ++t) {
        float* b = &scratch.triangleBounds[static_cast<std::size_t>(t) * 4];
        // Starting inside out lets the first corner set all four values.
        b[0] = b[1] = std::numeric_limits<float>::infinity();
        b[2] = b[3] = -std::numeric_limits<float>::infinity();
        for (int k = 0; k < 3; ++k) {
            const Vector3 v = geometry.Vertex(
                geometry.triangles[static_cast<std::size_t>(t) * 3 + static_cast<std::size_t>(k)]);
            b[0] = std::min(b[0], v.x);
            b[1] = std::min(b[1], v.z);
            b[2] = std::max(b[2], v.x);
            b[3] = std::max(b[3], v.z);
        }
    }

    // False switches off Recast's logging and timers.
    rcContext ctx(false);
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            int size = 0;
            int polygons = 0;
            bool failed = false;
            unsigned char* data =
                BuildTile(ctx, geometry, settings, cfg, tx, ty, bmin, scratch, size, polygons, failed);
            if (failed) {
                error = "Recast failed on tile " + std::to_string(tx) + ", " + std::to_string(ty);
                return nullptr;
            }
            if (!data)
                continue;
            // Detour takes over the block only when addTile succeeds, through DT_TILE_FREE_DATA.
            // On either refusal it is still ours and must be freed here, and only here.
            if (polygons > meshParams.maxPolys ||
                dtStatusFailed(navMesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                error = "Detour refused tile " + std::to_string(tx) + ", " + std::to_string(ty) + " (" +
                        std::to_string(polygons) + " polygons)";
                return nullptr;
            }
            ++stats.tiles;
            stats.polygons += polygons;
        }
    }
    stats.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (stats.tiles == 0) {
        error = "nothing walkable: no surface is flat and wide enough for the agent";
        return nullptr;
    }
    return navMesh;
}

} // namespace engine::nav_detail
