#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/MeshPrimitive.h"

#include <cstdint>
#include <vector>

namespace engine {

// One corner of a triangle: object-space position and unit normal, texture coordinates
// with the origin at the bottom-left of the picture.
struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

// Triangles of a shape, three indices each. Seen from outside, a triangle's corners a, b, c
// satisfy Cross(b - a, c - a) pointing out of the shape (clockwise on screen).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    // Builds `shape` at `size` (world units along X, Y, Z; each at least 0.001). Only the
    // capsule depends on the size beyond a plain stretch (its ends stay round), so the other
    // shapes can be built once at size 1 and scaled. `segments`: steps around curved shapes,
    // 8 to 128.
    static MeshData Build(MeshPrimitive shape, Vector3 size = {1, 1, 1}, int segments = 32);
};

} // namespace engine
