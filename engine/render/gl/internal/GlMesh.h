#pragma once

#include "engine/render/MeshData.h"

#include <cstddef>
#include <epoxy/gl.h>

namespace engine::gl {

// What each copy of a mesh drawn in one instanced call carries, at attribute locations 3-6
// (the model matrix), 7-9 (the normal matrix), 10 (the colour) and 11 (the texture tiling).
struct MeshInstance {
    float model[16]; // object to world, column-major
    float normal[9]; // the model matrix's inverse transpose, column-major 3 x 3
    float color[4];  // linear RGBA, 0..1
    float tiling[2]; // texture repeats along u and v
};

// A mesh on the device: positions, normals and texture coordinates at attribute locations
// 0, 1 and 2, drawn as indexed triangles.
class GlMesh {
public:
    explicit GlMesh(const MeshData& data);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void Draw() const;
    // Binds the vertex array only; DrawBound then draws while it stays bound.
    void Bind() const;
    void DrawBound() const;
    // While bound: draws `count` copies whose MeshInstance records start at record `first` of
    // `instances` (an array buffer).
    void DrawInstances(GLuint instances, std::size_t first, int count) const;
    int TriangleCount() const { return indexCount_ / 3; }

private:
    GLuint vao_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    GLsizei indexCount_ = 0;
};

} // namespace engine::gl
