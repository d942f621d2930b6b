/*
 * Keeps one indexed triangle mesh on the device and draws it singly or as many copies. The
 * constructor uploads vertices and indices once and records the per-vertex layout in a vertex
 * array. For copies, the caller binds the mesh and then calls DrawInstances, which points the
 * per-copy attributes at a range of a buffer the caller owns.
 */
#include "engine/render/gl/internal/GlMesh.h"

#include <cstddef>
#include <cstdint>

namespace engine::gl {

namespace {
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

// Locations 0 to 2 are per vertex. Per copy, 3 to 6 hold the model matrix, 7 to 9 the normal
// matrix, 10 the colour and 11 the tiling; the end is exclusive.
constexpr GLuint FirstInstanceLocation = 3;
constexpr GLuint EndInstanceLocation = 12;
} // namespace

GlMesh::GlMesh(const MeshData& data) : indexCount_(static_cast<GLsizei>(data.indices.size())) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &indices_);
    // The index buffer binding is stored in the vertex array, so it has to happen while vao_ is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
    // The per-copy attributes step once a copy; their buffer is given at each instanced draw.
    for (GLuint location = FirstInstanceLocation; location < EndInstanceLocation; ++location)
        glVertexAttribDivisor(location, 1);
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &vao_);
}

void GlMesh::Draw() const {
    Bind();
    DrawBound();
}

void GlMesh::Bind() const {
    glBindVertexArray(vao_);
}

// Needs Bind first. The null pointer means offset 0 in the bound index buffer.
void GlMesh::DrawBound() const {
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

// Needs Bind first, since the attribute pointers are written into the bound vertex array. OpenGL
// 3.3 has no base instance, so the pointers themselves are moved: first = 5 starts reading five
// records into the buffer.
void GlMesh::DrawInstances(GLuint instances, std::size_t first, int count) const {
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    const std::size_t base = first * sizeof(MeshInstance);
    auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, Offset(base + offset));
    };
    // A matrix attribute takes one location per column; column 2 of the model starts 32 bytes in,
    // and that of the tightly packed normal matrix 24 bytes in.
    for (GLuint column = 0; column < 4; ++column)
        attribute(3 + column, 4, offsetof(MeshInstance, model) + column * 4 * sizeof(float));
    for (GLuint column = 0; column < 3; ++column)
        attribute(7 + column, 3, offsetof(MeshInstance, normal) + column * 3 * sizeof(float));
    attribute(10, 4, offsetof(MeshInstance, color));
    attribute(11, 2, offsetof(MeshInstance, tiling));
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

} // namespace engine::gl
