#pragma once

#include "engine/render/PixelBuffer.h"

#include <string>

namespace engine {

class RenderSystem;
class World;

// What actually draws: the graphics device behind a window. Headless runs have none.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws the frame: every active camera, then `render`'s canvas layers on the screen.
    virtual void Render(World& world, RenderSystem& render) = 0;
    // The last frame drawn, as on screen; false with `error` when there is none yet.
    virtual bool ReadPixels(PixelBuffer& out, std::string& error) = 0;
    // The device in one line, for logs ("OpenGL 3.3 (llvmpipe)").
    virtual std::string Description() const = 0;
};

} // namespace engine
