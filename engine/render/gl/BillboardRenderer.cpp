#include "engine/render/gl/internal/BillboardRenderer.h"

#include "engine/core/Component.h"
#include "engine/render/BillboardSource.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace engine::gl {

namespace {

// The device reads the sprites as they lie in memory: three vec4 per sprite.
static_assert(sizeof(Billboard) == 12 * sizeof(float));
static_assert(offsetof(Billboard, size) == 3 * sizeof(float));
static_assert(offsetof(Billboard, axis) == 4 * sizeof(float));
static_assert(offsetof(Billboard, rotation) == 7 * sizeof(float));
static_assert(offsetof(Billboard, color) == 8 * sizeof(float));

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

glm::vec3 Vec(const Vector3& v) {
    return {v.x, v.y, v.z};
}

// A distance that is not a number sorts as the farthest, so the order stays strict.
float FarFirst(float distance) {
    return std::isnan(distance) ? std::numeric_limits<float>::infinity() : distance;
}

} // namespace

BillboardRenderer::BillboardRenderer(GlProgram& program) : program_(program) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
}

BillboardRenderer::~BillboardRenderer() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void BillboardRenderer::Gather(const std::vector<BillboardSource*>& sources) {
    batches_.clear();
    for (BillboardSource* source : sources) {
        auto* component = dynamic_cast<Component*>(source);
        if (!component || !component->IsActiveAndEnabled())
            continue;
        BillboardBatch batch;
        if (source->CollectBillboards(batch) && !batch.items.empty())
            batches_.push_back(batch);
    }
}

int BillboardRenderer::Draw(const glm::mat4& viewProjection, const glm::vec3& eye, const glm::vec3& right,
                            const glm::vec3& up, const glm::vec3& forward, int cullingMask,
                            const glm::vec3& fogColor, float fogDensity, int& sprites, int& stateChanges) {
    view_.clear();
    for (const BillboardBatch& b : batches_)
        if (b.layer >= 0 && b.layer < 32 && (cullingMask & (1 << b.layer)) != 0)
            view_.push_back({b, FarFirst(glm::length(Vec(b.centre) - eye)), 0, view_.size()});
    if (view_.empty())
        return 0;
    // Alpha first, far to near; additive after, as they come; equals in the sources' order.
    // The order is strict, so std::sort gives what a stable sort would, without the heap
    // buffer std::stable_sort takes at every call.
    std::sort(view_.begin(), view_.end(), [](const Entry& a, const Entry& b) {
        const bool alphaA = a.batch.blend == BillboardBlend::Alpha;
        const bool alphaB = b.batch.blend == BillboardBlend::Alpha;
        if (alphaA != alphaB)
            return alphaA;
        if (alphaA && a.distance != b.distance)
            return a.distance > b.distance;
        return a.order < b.order;
    });
    upload_.clear();
    for (Entry& e : view_) {
        e.offset = upload_.size();
        if (e.batch.blend != BillboardBlend::Alpha) {
            upload_.insert(upload_.end(), e.batch.items.begin(), e.batch.items.end());
            continue;
        }
        order_.clear();
        for (std::size_t i = 0; i < e.batch.items.size(); ++i) {
            const glm::vec3 p = Vec(e.batch.items[i].position);
            order_.emplace_back(FarFirst(glm::dot(p - eye, forward)), static_cast<std::uint32_t>(i));
        }
        // Far to near, equals as they came: a strict order, so a sprite at a position that is not a
        // number cannot lead the sort out of its range.
        std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        for (const auto& [depth, index] : order_)
            upload_.push_back(e.batch.items[index]);
    }

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // A fresh store each view, so the device never waits for the last one to be read.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Billboard)), upload_.data(),
                 GL_STREAM_DRAW);
    program_.Use();
    program_.Set("uViewProjection", viewProjection);
    program_.Set("uCameraPosition", eye);
    program_.Set("uCameraRight", right);
    program_.Set("uCameraUp", up);
    program_.Set("uFogColor", fogColor);
    program_.Set("uFogDensity", fogDensity);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // The vertex array, the buffer, the program, blending, depth writes, culling.
    stateChanges += 6;
    const auto stride = static_cast<GLsizei>(sizeof(Billboard));
    int calls = 0;
    int blend = -1, stretch = -1;
    for (const Entry& e : view_) {
        const std::size_t base = e.offset * sizeof(Billboard);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(Billboard, position)));
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(Billboard, axis)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(Billboard, color)));
        ++stateChanges; // where this batch's sprites start
        if (const int b = static_cast<int>(e.batch.blend); b != blend) {
            if (e.batch.blend == BillboardBlend::Additive)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            program_.Set("uAdditive", e.batch.blend == BillboardBlend::Additive ? 1 : 0);
            blend = b;
            ++stateChanges;
        }
        if (const int m = e.batch.mode == BillboardMode::Stretch ? 1 : 0; m != stretch) {
            program_.Set("uStretch", m);
            stretch = m;
            ++stateChanges;
        }
        const auto count = static_cast<GLsizei>(e.batch.items.size());
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
        sprites += count;
        ++calls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return calls;
}

} // namespace engine::gl
