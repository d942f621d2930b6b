/*
 * Turns a list of 2D canvas items into textured triangles and draws them in list order into the
 * bound framebuffer. The constructor records the vertex layout in a vertex array. Draw makes a
 * polygon of each shape or rendered text picture, cuts it into triangles in vertices_, and has
 * Flush send the pending ones when the texture changes, so neighbours with one texture share a
 * draw call. Draw also records the texts it shows in texts_, of which the first textCount_ belong
 * to the latest call.
 */
#include "engine/render/gl/internal/CanvasRenderer.h"

#include "engine/render/gl/internal/TextRenderer.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>

namespace engine::gl {

namespace {
// With a buffer bound to GL_ARRAY_BUFFER, OpenGL reads the pointer argument as a byte offset into
// that buffer.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}
} // namespace

CanvasRenderer::CanvasRenderer(GlProgram& program) : program_(program) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(0));
    glEnableVertexAttribArray(1);
    // Position fills bytes 0 to 7, uv 8 to 15 and colour 16 to 31; the add lambda in Draw writes
    // its eight floats in the same order.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(4 * sizeof(float)));
    glBindVertexArray(0);
}

CanvasRenderer::~CanvasRenderer() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

// Relies on Draw having bound the vertex array and the buffer. An empty batch costs no draw call,
// and clearing keeps the vector's room for the next batch.
void CanvasRenderer::Flush(GLuint texture, int& calls) {
    if (vertices_.empty())
        return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
    ++calls;
}

int CanvasRenderer::Draw(const CanvasDrawList& list, glm::vec2 screenSize, const TextureOf& textureOf,
                         TextRenderer* text) {
    int calls = 0;
    // Reset before the early return, so an empty list does not leave the previous frame's texts
    // standing.
    textCount_ = 0;
    if (list.Items().empty())
        return calls;
    program_.Use();
    program_.Set("uScreenSize", screenSize);
    program_.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The screen stays opaque: blending touches colour, alpha only accumulates coverage.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    GLuint bound = 0;
    auto add = [this](const CanvasVertex& p, const Color& c) {
        vertices_.push_back({p.position.x, p.position.y, p.uv.x, p.uv.y, c.r, c.g, c.b, c.a});
    };
    for (const CanvasItem& item : list.Items()) {
        GLuint texture = 0;
        std::array<CanvasVertex, 4> quad{};
        if (item.kind == CanvasItem::Kind::Shape) {
            texture = textureOf(item);
        } else {
            if (!text)
                continue;
            const GlTexture* picture =
                text->Render(item.text, static_cast<int>(std::lround(item.pixelSize)),
                             static_cast<int>(std::lround(item.boxSize.x)), item.anchorX);
            if (!picture)
                continue;
            texture = picture->Id();
            const float w = static_cast<float>(picture->Width()), h = static_cast<float>(picture->Height());
            float x = item.boxMin.x, y = item.boxMin.y;
            // A 120 pixel wide picture in a 200 pixel box moves by 40 when centred and by 80 at
            // the right. A picture wider than its box gives a negative shift and sticks out.
            if (item.anchorX == TextAnchorX::Center)
                x += (item.boxSize.x - w) * 0.5f;
            else if (item.anchorX == TextAnchorX::Right)
                x += item.boxSize.x - w;
            // y grows upwards here, so the top anchor is the one that adds the spare height.
            if (item.anchorY == TextAnchorY::Top)
                y += item.boxSize.y - h;
            else if (item.anchorY == TextAnchorY::Middle)
                y += (item.boxSize.y - h) * 0.5f;
            // Whole pixels keep glyphs crisp.
            x = std::round(x);
            y = std::round(y);
            quad = {{{{x, y}, {0, 0}}, {{x, y + h}, {0, 1}}, {{x + w, y + h}, {1, 1}}, {{x + w, y}, {1, 0}}}};
            if (item.color.a > 0.0f) {
                // Slots are added only when the list outgrows its longest earlier frame; older
                // ones are overwritten in place.
                if (textCount_ == texts_.size())
                    texts_.emplace_back();
                DrawnText& drawn = texts_[textCount_++];
                drawn.text = item.text; // into the room the string had
                drawn.min = {x, y};
                drawn.max = {x + w, y + h};
            }
        }
        // On the first item nothing is pending, so this Flush only passes through.
        if (texture != bound) {
            Flush(bound, calls);
            bound = texture;
        }
        const std::span<const CanvasVertex> shape =
            item.kind == CanvasItem::Kind::Shape ? std::span<const CanvasVertex>(item.points) : quad;
        // Cuts the polygon as a fan around its first point: four points give 0,1,2 and 0,2,3.
        // Fewer than three points give nothing, and writing i + 1 on the left avoids unsigned
        // wrap-around for an empty shape.
        for (std::size_t i = 1; i + 1 < shape.size(); ++i) {
            add(shape[0], item.color);
            add(shape[i], item.color);
            add(shape[i + 1], item.color);
        }
    }
    // No texture change follows the last batch, so it has to be sent here.
    Flush(bound, calls);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return calls;
}

} // namespace engine::gl
