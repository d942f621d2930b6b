#pragma once

#include "engine/core/Vector2.h"
#include "engine/render/PixelBuffer.h"

#include <string>
#include <vector>

namespace engine {

class RenderSystem;
class World;

// What the last frame cost the graphics device.
struct RenderStats {
    int drawCalls = 0;    // draw calls: meshes, sky, canvas batches
    int stateChanges = 0; // program, texture, vertex array, framebuffer and blend/depth switches
    int triangles = 0;    // triangles drawn, shadow map included
};

// A text as the last frame drew it: its picture's rectangle in screen pixels (origin
// bottom-left), so layouts can be checked for labels drawn over each other.
struct DrawnText {
    std::string text;
    Vector2 min, max;
};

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
    // What the last Render cost; all zero where the device does not count.
    virtual RenderStats LastStats() const { return {}; }
    // The texts of the last frame, in drawing order; empty without a font.
    virtual std::vector<DrawnText> LastTexts() const { return {}; }
};

} // namespace engine
