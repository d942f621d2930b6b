#pragma once

#include "engine/render/Billboard.h"
#include "engine/render/gl/internal/GlProgram.h"

#include <cstdint>
#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

namespace engine {
class BillboardSource;
} // namespace engine

namespace engine::gl {

// Draws the sprites of every BillboardSource (particle systems), one instanced draw call per
// source: the frame's batches are gathered once, then each view draws the ones its culling
// mask shows, after the meshes, without writing depth. Alpha-blended batches go first, far
// to near, each with its sprites far to near; additive ones follow in any order.
class BillboardRenderer {
public:
    explicit BillboardRenderer(GlProgram& program);
    ~BillboardRenderer();
    BillboardRenderer(const BillboardRenderer&) = delete;
    BillboardRenderer& operator=(const BillboardRenderer&) = delete;

    // Asks the active, enabled ones of `sources` for this frame's sprites.
    void Gather(const std::vector<BillboardSource*>& sources);
    // Draws into the bound target for a camera at `eye` with the given axes (world, unit).
    // Returns the draw calls made; adds the sprites drawn to `sprites` and the device state
    // switched to `stateChanges`.
    int Draw(const glm::mat4& viewProjection, const glm::vec3& eye, const glm::vec3& right,
             const glm::vec3& up, const glm::vec3& forward, int cullingMask, const glm::vec3& fogColor,
             float fogDensity, int& sprites, int& stateChanges);

private:
    struct Entry {
        BillboardBatch batch;
        float distance = 0;     // from the eye, for this view; not a number: infinity
        std::size_t offset = 0; // first sprite in the view's upload
        std::size_t order = 0;  // place among this view's batches before sorting
    };

    GlProgram& program_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::vector<BillboardBatch> batches_;
    std::vector<Entry> view_;
    std::vector<Billboard> upload_;
    std::vector<std::pair<float, std::uint32_t>> order_;
};

} // namespace engine::gl
