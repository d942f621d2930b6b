#pragma once

#include "engine/render/RenderBackend.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine::gl {

inline constexpr const char* DefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct OpenGlSettings {
    std::filesystem::path fontFile = DefaultFontFile; // every text on the canvas
    int shadowMapSize = 2048;     // pixels along each side of the sun's depth map; 0: no shadows
    float shadowDistance = 60.0f; // world units in front of the main camera that receive shadows
    float fogDensity = 0.003f;    // per world unit; 0: no fog
    // Samples per pixel of the screen's views (smooth edges); 0 or 1: off; -1: 4 on graphics
    // hardware, off on software renderers (they pay for every sample on the processor).
    int msaaSamples = -1;
};

// Draws the world with OpenGL 3.3 core or OpenGL ES 3.0: every active camera in order of
// depth (into its render texture or the screen), lit by the sun, then the canvas layers.
// Each frame is drawn off screen first and copied to the window, so the last frame can be
// read back (screenshots) at any time.
class OpenGlBackend : public RenderBackend {
public:
    // What the last frame cost.
    struct FrameStats {
        int cameras = 0;      // views drawn
        int meshes = 0;       // mesh draws over all views and the shadow map
        int triangles = 0;    // over all views and the shadow map
        int drawCalls = 0;    // meshes, sky, sprite batches and canvas batches
        int stateChanges = 0; // program, texture, vertex array, framebuffer, blend and depth switches
        int sprites = 0;      // particles and other sprites over all views
    };

    // For the context current on this thread; `keepAlive` owns that context and is held
    // as long as the backend, so device objects are freed while it exists. Null with
    // `error` when the context is too old, a shader does not build or the font is missing.
    static std::unique_ptr<OpenGlBackend> Create(const OpenGlSettings& settings,
                                                 std::shared_ptr<void> keepAlive, std::string& error);
    ~OpenGlBackend() override;

    void Render(World& world, RenderSystem& render) override;
    bool ReadPixels(PixelBuffer& out, std::string& error) override;
    std::string Description() const override;
    RenderStats LastStats() const override;
    std::vector<DrawnText> LastTexts() const override;

    const FrameStats& LastFrame() const;

private:
    struct State;
    explicit OpenGlBackend(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

} // namespace engine::gl
