#pragma once

#include "engine/core/System.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/RenderBackend.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Drawing. It knows the size of the screen that the cameras project onto; a windowed run
// plugs a backend in to draw, a headless run has none and draws nothing.
class RenderSystem : public System {
public:
    static constexpr int HeadlessWidth = 1920;
    static constexpr int HeadlessHeight = 1080;

    RenderSystem() = default;
    RenderSystem(int width, int height) { SetScreenSize(width, height); }
    ~RenderSystem() override;

    int ScreenWidth() const { return width_; }   // pixels
    int ScreenHeight() const { return height_; } // pixels
    // Sizes below 1 pixel are raised to 1.
    void SetScreenSize(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
    }

    // The device that draws from now on; null: headless again.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend* Backend() const { return backend_.get(); }
    // Adds a layer drawn over the cameras' views, above the layers added before it.
    CanvasLayer& AddCanvasLayer(std::unique_ptr<CanvasLayer> layer);
    const std::vector<std::unique_ptr<CanvasLayer>>& CanvasLayers() const { return layers_; }

    // Writes the last frame drawn as a PNG; false with `error` when there is no backend
    // (headless), nothing was drawn yet, or the file cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error);

    // Draws through the backend, if any.
    void OnRender(World& world) override;
    ProfileSection Section() const override { return ProfileSection::Render; }

private:
    int width_ = HeadlessWidth;
    int height_ = HeadlessHeight;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<std::unique_ptr<CanvasLayer>> layers_;
};

} // namespace engine
