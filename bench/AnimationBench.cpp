/*
 * Measures what a world frame costs with many animated objects, under two culling modes and with
 * the camera facing them or turned away. The Walkers constructor builds the world, the clip, the
 * controller and the models, so the timed loop does nothing but step the world.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A walking soldier's animation: three limbs swinging on a loop, an upper layer at rest.
struct Walkers {
    engine::World world;
    std::vector<std::unique_ptr<engine::AnimationClip>> clips;
    std::unique_ptr<engine::AnimatorController> controller;
    engine::GameObject* camera = nullptr;

    Walkers(int count, engine::AnimatorCullingMode mode) {
        world.AddSystem(std::make_unique<engine::AnimationSystem>());
        world.AddSystem(std::make_unique<engine::RenderSystem>());
        std::string error;
        clips.push_back(engine::AnimationClip::FromJson(engine::Json::parse(R"({"name": "Walk", "length": 1,
            "loop": true, "tracks": [
            {"path": "LegL", "property": "rotation", "keys": [[0, -25,0,0], [0.5, 25,0,0], [1, -25,0,0]]},
            {"path": "LegR", "property": "rotation", "keys": [[0, 25,0,0], [0.5, -25,0,0], [1, 25,0,0]]},
            {"path": "ArmL", "property": "rotation", "keys": [[0, 20,0,0], [0.5, -20,0,0], [1, 20,0,0]]}]})"),
                                                        error));
        // The lookup ignores the name and returns the first clip, so the clip must already be in
        // `clips`. The controller gets a raw pointer; `clips` keeps the ownership.
        controller = engine::AnimatorController::FromJson(
            engine::Json::parse(R"({"name": "Walker", "parameters": [{"name": "hit", "type": "bool"}],
                "layers": [{"name": "Base", "states": [{"name": "Walk", "clip": "Walk"}]},
                           {"name": "Flinch", "weight": 1, "states": [{"name": "Steady"}]}]})"),
            [this](const std::string&) { return clips.front().get(); }, error);
        camera = &world.CreateObject("Camera");
        camera->AddComponent<engine::Camera>();
        for (int i = 0; i < count; ++i) {
            auto& model = world.CreateObject("Walker");
            // Rows of 20, one unit apart: walker 45 stands at x -5, z 22. 500 walkers fill 25
            // rows, from z 20 to 44.
            model.GetTransform().SetPosition(
                {static_cast<float>(i % 20) - 10.0f, 0.0f, 20.0f + static_cast<float>(i / 20)});
            // ArmR and Torso are drawn but have no track in the clip.
            for (const char* part : {"LegL", "LegR", "ArmL", "ArmR", "Torso"})
                world.CreateObject(part, &model).AddComponent<engine::MeshRenderer>();
            auto& animator = model.AddComponent<engine::Animator>();
            animator.cullingMode = mode;
            animator.controller = controller.get();
        }
        // One frame runs here so that first-frame work stays out of the measurement.
        world.Frame(1.0f / 60.0f);
    }
};

// A frame of N walkers, posed always (0) or only while seen (1), with the camera on them (1)
// or turned away (0).
void BM_AnimatedWalkers(benchmark::State& state) {
    const auto mode = state.range(1) ? engine::AnimatorCullingMode::CullUpdateTransforms
                                     : engine::AnimatorCullingMode::AlwaysAnimate;
    Walkers walkers(static_cast<int>(state.range(0)), mode);
    // The walkers stand towards +z, so half a turn about y puts them behind the camera.
    walkers.camera->GetTransform().SetRotation(
        engine::Quaternion::Euler(0, state.range(2) ? 0.0f : 180.0f, 0));
    for (auto _ : state)
        walkers.world.Frame(1.0f / 60.0f);
    // Counts walkers, not frames: 1000 iterations with 500 walkers are 500000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The first two cases differ only in the culling mode with the walkers in view; the last two show
// what culling saves once they are out of view.
BENCHMARK(BM_AnimatedWalkers)
    ->ArgNames({"walkers", "culls", "seen"})
    ->Args({500, 0, 1})
    ->Args({500, 1, 1})
    ->Args({500, 1, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace
