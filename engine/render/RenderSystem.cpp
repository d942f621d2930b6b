/*
 * Connects a world to the device that draws it. A rendered frame first settles the scene fade,
 * then lets the backend draw with that fade state at hand, then notes when the picture was made
 * and hands its costs to the profiler. The next frame's fade decision rests on that note, so the
 * order matters. The main camera and the scene lists come from searches kept between frames.
 * Without a backend, OnRender returns before it touches any of this.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/World.h"
#include "engine/render/BillboardSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"

#include <algorithm>

namespace engine {

// The backend goes before the layers: it may hold textures the layers pointed it at.
RenderSystem::~RenderSystem() {
    backend_.reset();
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = std::move(backend);
}

CanvasLayer& RenderSystem::AddCanvasLayer(std::unique_ptr<CanvasLayer> layer) {
    layers_.push_back(std::move(layer));
    // Layers are held by pointer, so this reference stays good when the vector grows.
    return *layers_.back();
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    if (!backend_) {
        error = "cannot save a screenshot to " + file.string() + ": nothing is drawn in a headless run";
        return false;
    }
    PixelBuffer pixels;
    if (!backend_->ReadPixels(pixels, error)) {
        // The right side reads the backend's reason before the assignment replaces it.
        error = "cannot save a screenshot to " + file.string() + ": " + error;
        return false;
    }
    return WritePng(file, pixels, error);
}

namespace {

// A picture older than this when the scene changes is not the one the player last saw (a
// run that draws only now and then): no fade from it.
constexpr double kFreshPicture = 0.25; // real seconds

} // namespace

// Compares the coming frame with the last one drawn, so it must be asked before seenGeneration_
// and lastDrawnAt_ move on. The first scene never fades, since seenGeneration_ is still -1. After
// a picture drawn at 10.0 s, a new scene at 10.2 s fades in, while one at 10.3 s just appears.
bool RenderSystem::FadeStartsNow(const World& world) const {
    const bool first = seenGeneration_ < 0;
    return backend_ && !first && drawnBefore_ && world.Time().unscaledTime - lastDrawnAt_ <= kFreshPicture &&
           sceneFadeSeconds > 0.0f;
}

bool RenderSystem::FadesIntoScene(const World& world) const {
    // Until the new scene has been drawn, fading_ still describes the old one, so the answer is
    // predicted with the same test UpdateFade will apply.
    if (world.SceneGeneration() != seenGeneration_)
        return FadeStartsNow(world); // not drawn yet
    return fading_;
}

void RenderSystem::UpdateFade(const World& world) {
    const double now = world.Time().unscaledTime;
    // Cleared on every drawn frame, so it holds only for the one in which a fade begins.
    keepLeaving_ = false;
    if (world.SceneGeneration() != seenGeneration_) {
        const bool starts = FadeStartsNow(world);
        seenGeneration_ = world.SceneGeneration();
        if (starts) {
            fading_ = true;
            keepLeaving_ = true;
            fadeStart_ = now;
        }
    }
    leavingOpacity_ = 0.0f;
    if (fading_) {
        // With a fade of 0.3 s, `left` is about 0.67 after 0.1 s and reaches 0 at 0.3 s, which
        // ends the fade. A length set to 0 in mid-fade ends it too, through the second condition
        // below.
        const double left = 1.0 - (now - fadeStart_) / static_cast<double>(sceneFadeSeconds);
        if (left > 0.0 && sceneFadeSeconds > 0.0f)
            leavingOpacity_ = static_cast<float>(left);
        else
            fading_ = false;
    }
}

namespace {
template <class T> void AddOnce(std::vector<Ref<T>>& list, T& item) {
    // Clears out dead references on the way; an item already listed keeps its place.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    if (std::none_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r == &item; }))
        list.emplace_back(&item);
}
template <class T> void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r == &item; });
}
} // namespace

void RenderSystem::Add(Camera& camera) {
    AddOnce(cameras_, camera);
}
void RenderSystem::Remove(Camera& camera) {
    RemoveFrom(cameras_, camera);
}
void RenderSystem::Add(Light& light) {
    AddOnce(lights_, light);
}
void RenderSystem::Remove(Light& light) {
    RemoveFrom(lights_, light);
}

Camera* RenderSystem::MainCamera(const World& world) {
    // The world is compared as well as the version, because two worlds can have the same version
    // number. A null result is kept like any other, so a scene without a main camera is not
    // searched again every frame.
    if (&world != mainCameraWorld_ || world.HierarchyVersion() != mainCameraVersion_) {
        mainCamera_ = Camera::FindMain(world);
        mainCameraWorld_ = &world;
        mainCameraVersion_ = world.HierarchyVersion();
    }
    return mainCamera_;
}

const std::vector<Camera*>& RenderSystem::SceneCameras(const World& world) {
    return sceneCameras_.Get(world);
}

const std::vector<MeshRenderer*>& RenderSystem::SceneMeshRenderers(const World& world) {
    return sceneMeshRenderers_.Get(world);
}

const std::vector<Light*>& RenderSystem::SceneLights(const World& world) {
    return sceneLights_.Get(world);
}

const std::vector<BillboardSource*>& RenderSystem::SceneBillboardSources(const World& world) {
    return sceneBillboardSources_.Get(world);
}

void RenderSystem::OnRender(World& world) {
    if (!backend_)
        return;
    UpdateFade(world);
    backend_->Render(world, *this);
    // Recorded only after drawing: UpdateFade has to measure from the previous picture, not from
    // this one.
    drawnBefore_ = true;
    lastDrawnAt_ = world.Time().unscaledTime;
    if (FrameProfiler* profiler = world.Profiler()) {
        const RenderStats stats = backend_->LastStats();
        profiler->Count(ProfileCounter::DrawCalls, stats.drawCalls);
        profiler->Count(ProfileCounter::StateChanges, stats.stateChanges);
        profiler->Count(ProfileCounter::Triangles, stats.triangles);
    }
}

} // namespace engine
