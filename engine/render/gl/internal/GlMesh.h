#pragma once

#include "engine/render/MeshData.h"

#include <epoxy/gl.h>

namespace engine::gl {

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
    int TriangleCount() const { return indexCount_ / 3; }

private:
    GLuint vao_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    GLsizei indexCount_ = 0;
};

} // namespace engine::gl
