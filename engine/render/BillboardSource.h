#pragma once

#include "engine/render/Billboard.h"

namespace engine {

// A component that draws sprites (particle systems). A component takes part by inheriting
// this next to engine::Component; the renderer asks every active, enabled one once a frame,
// after the late callbacks. Headless runs never ask.
class BillboardSource {
public:
    virtual ~BillboardSource() = default;
    // Fills `out` with this frame's sprites; false when there is nothing to draw. The sprites
    // stay valid until the source changes.
    virtual bool CollectBillboards(BillboardBatch& out) = 0;
};

} // namespace engine
