#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::Describe(TypeBuilder<MeshCollider>& type) {
    DescribeCollider(type);
    type.Property("vertices", &MeshCollider::VertexList, &MeshCollider::SetVertices)
        .Property("triangles", &MeshCollider::TriangleList, &MeshCollider::SetTriangles);
}

// The mesh is checked when it joins the world: files may set the two lists in either order.
void MeshCollider::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    ShapeChanged();
}

void MeshCollider::SetTriangles(std::vector<int> triangles) {
    triangles_ = std::move(triangles);
    ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Mesh;
    shape.vertices = &vertices_;
    shape.triangles = &triangles_;
    return shape;
}

} // namespace engine
