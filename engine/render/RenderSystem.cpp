#include "engine/render/RenderSystem.h"

#include "engine/core/World.h"
#include "engine/render/PngFile.h"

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
    return *layers_.back();
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    if (!backend_) {
        error = "cannot save a screenshot to " + file.string() + ": nothing is drawn in a headless run";
        return false;
    }
    PixelBuffer pixels;
    if (!backend_->ReadPixels(pixels, error)) {
        error = "cannot save a screenshot to " + file.string() + ": " + error;
        return false;
    }
    return WritePng(file, pixels, error);
}

void RenderSystem::OnRender(World& world) {
    if (!backend_)
        return;
    backend_->Render(world, *this);
    if (FrameProfiler* profiler = world.Profiler()) {
        const RenderStats stats = backend_->LastStats();
        profiler->Count(ProfileCounter::DrawCalls, stats.drawCalls);
        profiler->Count(ProfileCounter::StateChanges, stats.stateChanges);
        profiler->Count(ProfileCounter::Triangles, stats.triangles);
    }
}

} // namespace engine
