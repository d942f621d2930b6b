#pragma once

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/KeptSearch.h"
#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class BillboardSource;
class Camera;
class Light;
class MeshRenderer;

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

    // Scene changes read as a fade: for this many seconds of real time after a scene gave way
    // to the next, the last picture of the old one lies over the new, fading out. Only drawn:
    // the new scene is loaded and answers input from its first frame. 0 turns it off.
    float sceneFadeSeconds = 0.3f;
    // How opaque the old scene's picture lies over the frame being drawn, 0..1 (backends).
    float LeavingOpacity() const { return leavingOpacity_; }
    // True in the first frame of a fade: keep the picture drawn last, the old scene's (backends).
    bool KeepLeavingPicture() const { return keepLeaving_; }
    // The scene now loaded comes in through that fade: from its first frame (before it is
    // drawn) until the fade ends. A scene's own opening effect can then stand aside, so a
    // change of scene reads as one crossfade.
    bool FadesIntoScene(const World& world) const;

    // Writes the last frame drawn as a PNG; false with `error` when there is no backend
    // (headless), nothing was drawn yet, or the file cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error);

    // The first active, enabled Camera on an active object tagged "MainCamera", or null;
    // searched again only after the scene's hierarchy changed.
    Camera* MainCamera(const World& world);
    // What `world.FindObjectsOfType<...>()` finds (on active objects, enabled or not, in
    // hierarchy order), searched again only after the scene's hierarchy changed. Valid until
    // it changes; whether each one is enabled is for the caller to read.
    const std::vector<Camera*>& SceneCameras(const World& world);
    const std::vector<MeshRenderer*>& SceneMeshRenderers(const World& world);
    const std::vector<Light*>& SceneLights(const World& world);
    const std::vector<BillboardSource*>& SceneBillboardSources(const World& world);

    // Every active, enabled camera and light, in the order they were enabled: they add and
    // remove themselves as they are enabled and disabled.
    const std::vector<Ref<Camera>>& Cameras() const { return cameras_; }
    const std::vector<Ref<Light>>& Lights() const { return lights_; }
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Light& light);
    void Remove(Light& light);

    // Draws through the backend, if any.
    void OnRender(World& world) override;
    ProfileSection Section() const override { return ProfileSection::Render; }

private:
    int width_ = HeadlessWidth;
    int height_ = HeadlessHeight;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<std::unique_ptr<CanvasLayer>> layers_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Light>> lights_;
    Camera* mainCamera_ = nullptr;
    const World* mainCameraWorld_ = nullptr;
    std::uint64_t mainCameraVersion_ = ~std::uint64_t{0}; // the hierarchy it was found in
    KeptSearch<Camera> sceneCameras_;
    KeptSearch<MeshRenderer> sceneMeshRenderers_;
    KeptSearch<Light> sceneLights_;
    KeptSearch<BillboardSource> sceneBillboardSources_;
    int seenGeneration_ = -1;
    bool drawnBefore_ = false;
    double lastDrawnAt_ = 0.0; // real seconds
    double fadeStart_ = 0.0;
    bool fading_ = false;
    bool keepLeaving_ = false;
    float leavingOpacity_ = 0.0f;

    void UpdateFade(const World& world);
    // A scene that replaced the one drawn last would start the fade now.
    bool FadeStartsNow(const World& world) const;
};

} // namespace engine
