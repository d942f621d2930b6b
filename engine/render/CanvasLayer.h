#pragma once

#include "engine/core/Vector2.h"

namespace engine {

class CanvasDrawList;
class World;

// Something drawn flat over the cameras' views each frame (the UI, the frame-rate
// overlay). Layers paint in the order they were added to the RenderSystem.
class CanvasLayer {
public:
    virtual ~CanvasLayer() = default;
    // Adds this frame's shapes and texts for a screen of `screenSize` pixels.
    virtual void Paint(World& world, Vector2 screenSize, CanvasDrawList& out) = 0;
};

} // namespace engine
