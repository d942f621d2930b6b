#pragma once

#include "engine/core/Vector3.h"

#include <vector>

namespace engine::nav_detail {

// World-space triangles a navigation mesh is built from. A triangle is walkable from the
// side its winding faces (clockwise seen from that side, as the renderer's front faces).
struct NavGeometry {
    std::vector<float> vertices; // x, y, z per vertex, world units
    std::vector<int> triangles;  // index triples into the vertices

    int VertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    int AddVertex(Vector3 v) {
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
        return VertexCount() - 1;
    }
    void AddTriangle(int a, int b, int c) { triangles.insert(triangles.end(), {a, b, c}); }
    Vector3 Vertex(int i) const {
        const auto at = static_cast<std::size_t>(i) * 3;
        return {vertices[at], vertices[at + 1], vertices[at + 2]};
    }
};

} // namespace engine::nav_detail
