#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/render/Light.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiWidgets.h"
#include "engine/window/Window.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

namespace {

// A menu of `count` buttons, each with a picture and a label, in a grid.
void BuildMenu(engine::World& world, int count) {
    for (int i = 0; i < count; ++i) {
        auto& button = world.CreateObject("Button " + std::to_string(i));
        auto& layout = button.AddComponent<engine::RectLayout>();
        layout.anchorMin = layout.anchorMax = layout.pivot = {0, 0};
        layout.anchoredPosition = {static_cast<float>(i % 20) * 95.0f, static_cast<float>(i / 20) * 50.0f};
        layout.sizeDelta = {90, 45};
        button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>();
        auto& label = world.CreateObject("Label", &button);
        auto& fill = label.AddComponent<engine::RectLayout>();
        fill.anchorMin = {0, 0};
        fill.anchorMax = {1, 1};
        fill.sizeDelta = {0, 0};
        label.AddComponent<engine::Text>().text = std::to_string(i);
    }
}

// The UI's share of a frame on the CPU: laying out and painting every widget.
void BM_PaintWidgets(benchmark::State& state) {
    engine::World world;
    const auto count = static_cast<int>(state.range(0));
    BuildMenu(world, count);
    engine::UiPainter painter;
    for (auto _ : state) {
        engine::CanvasDrawList list;
        painter.Paint(world, {1920, 1080}, list);
        benchmark::DoNotOptimize(list.Items().data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PaintWidgets)->Arg(400)->Unit(benchmark::kMicrosecond);

// One press: collecting the widgets and finding the one under the pointer.
void BM_HitTest(benchmark::State& state) {
    engine::World world;
    BuildMenu(world, static_cast<int>(state.range(0)));
    const engine::UiRect canvas{{0, 0}, {1920, 1080}};
    for (auto _ : state) {
        const engine::UiHit hit = engine::HitTest(engine::CollectWidgets(world, canvas), {500, 300});
        benchmark::DoNotOptimize(hit.receiver);
    }
}
BENCHMARK(BM_HitTest)->Arg(400)->Unit(benchmark::kMicrosecond);

// Building a capsule for a new proportion (the other shapes are built once).
void BM_BuildCapsule(benchmark::State& state) {
    for (auto _ : state) {
        const auto mesh = engine::MeshData::Build(engine::MeshPrimitive::Capsule, {1, 2, 1});
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
}
BENCHMARK(BM_BuildCapsule)->Unit(benchmark::kMicrosecond);

// A whole drawn frame of `count` lit, shadowed boxes and the menu in a 1280x720 window.
// Needs a display (run under xvfb-run for the software renderer's numbers).
void BM_DrawFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    engine::World world;
    auto& render = world.AddSystem(std::make_unique<engine::RenderSystem>());
    engine::WindowSettings settings;
    settings.vsync = false;
    std::string error;
    auto window = engine::Window::Open(world, settings, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& camera = world.CreateObject("Camera");
    camera.AddComponent<engine::Camera>();
    camera.GetTransform().SetPosition({0, 20, -40});
    camera.GetTransform().LookAt({0, 0, 0});
    world.CreateObject("Sun").AddComponent<engine::Light>();
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& box = world.CreateObject("Box");
        box.GetTransform().SetPosition(
            {static_cast<float>(i % 30 - 15) * 2.0f, 0.5f, static_cast<float>(i / 30) * 2.0f});
        box.AddComponent<engine::MeshRenderer>();
    }
    BuildMenu(world, 40);
    for (auto _ : state) {
        window->PumpEvents();
        world.Frame(1.0f / 60.0f);
        window->Present();
    }
    (void)render;
    state.SetLabel(window->Description());
}
BENCHMARK(BM_DrawFrame)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
