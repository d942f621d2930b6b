#pragma once

#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

// A triangle mesh for static level geometry; it refuses to move with a Rigidbody. Rays and
// sweeps hit its triangles from either side.
class MeshCollider : public Collider {
public:
    static constexpr const char* TypeName = "MeshCollider";
    static void Describe(TypeBuilder<MeshCollider>& type);

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    std::vector<Vector3> VertexList() const { return vertices_; }
    void SetVertices(std::vector<Vector3> vertices); // local units
    const std::vector<int>& Triangles() const { return triangles_; }
    std::vector<int> TriangleList() const { return triangles_; }
    // Index triples into the vertices; the count must be a multiple of 3.
    void SetTriangles(std::vector<int> triangles);
    // Both at once, checked together.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

    ColliderShape Shape() const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

} // namespace engine
