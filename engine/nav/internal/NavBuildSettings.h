#pragma once

#include "engine/core/Vector3.h"

namespace engine::nav_detail {

// What one navigation mesh build needs to know about its agents and its cells.
struct NavBuildSettings {
    float agentRadius = 0.5f; // units
    float agentHeight = 2.0f; // units
    float maxSlope = 45.0f;   // degrees, walkable up to this
    float stepHeight = 0.4f;  // units an agent climbs
    float cellSize = 0.2f;    // units, horizontal
    int maxTileCells = 128;   // cells along a tile's side at most; tiles are sized to the bounds
    bool bounded = false;     // only build inside [boundsMin, boundsMax]
    Vector3 boundsMin;        // world units
    Vector3 boundsMax;        // world units
};

// What a build did, for the log and the benchmarks.
struct NavBuildStats {
    int triangles = 0; // input triangles
    int tiles = 0;     // tiles holding polygons
    int polygons = 0;  // navigation polygons over all tiles
    double milliseconds = 0.0;
};

} // namespace engine::nav_detail
