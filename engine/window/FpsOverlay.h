#pragma once

#include "engine/render/CanvasLayer.h"
#include "engine/window/FrameRateCounter.h"

#include <string>

namespace engine {

// The frame-rate readout in the top-left corner (F3), above everything else.
class FpsOverlay : public CanvasLayer {
public:
    explicit FpsOverlay(const FrameRateCounter& counter) : counter_(counter) {}

    bool visible = false;
    std::string device; // one line naming the graphics device, shown under the rate

    void Paint(World& world, Vector2 screenSize, CanvasDrawList& out) override;
    // "60.0 fps  16.7 ms (worst 18.2)".
    static std::string Readout(const FrameRateCounter& counter);

private:
    const FrameRateCounter& counter_;
};

} // namespace engine
