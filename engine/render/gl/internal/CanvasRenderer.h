#pragma once

#include "engine/render/CanvasDrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/gl/internal/GlProgram.h"

#include <cstddef>
#include <epoxy/gl.h>
#include <functional>
#include <span>
#include <vector>

namespace engine::gl {

class TextRenderer;

// Draws a frame's canvas items in order, in as few draw calls as the pictures allow.
class CanvasRenderer {
public:
    // The device texture a shape shows (the white texture for plain colours).
    using TextureOf = std::function<GLuint(const CanvasItem&)>;

    explicit CanvasRenderer(GlProgram& program);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Into the bound framebuffer of `screenSize` pixels. `text` may be null (texts skipped).
    // Returns the number of draw calls.
    int Draw(const CanvasDrawList& list, glm::vec2 screenSize, const TextureOf& textureOf,
             TextRenderer* text);
    // The texts the last Draw drew, in order; valid until the next Draw.
    std::span<const DrawnText> Texts() const { return {texts_.data(), textCount_}; }

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    void Flush(GLuint texture, int& calls);

    GlProgram& program_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::vector<Vertex> vertices_;
    // The first `textCount_` are the last Draw's; the others are kept for their room, so a
    // frame that draws the same texts again copies them without allocating.
    std::vector<DrawnText> texts_;
    std::size_t textCount_ = 0;
};

} // namespace engine::gl
