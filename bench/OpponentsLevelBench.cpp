// One frame of the busiest opponents' level (level 9: two riflemen on the navigation mesh, a
// turret, a creature), in the game as shipped: every module, the shipped content, the robot
// out and its gun firing, headless at 60 frames a second.
#include "app/BuildTable.h"
#include "app/Registration.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/player/WeaponScript.h"
#include "packages/touchinput/VirtualInput.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

namespace {

constexpr float Frame = 1.0f / 60.0f;

void Frames(engine::World& world, int count) {
    for (int i = 0; i < count; ++i)
        world.Frame(Frame);
}

void BM_OpponentsLevelFrame(benchmark::State& state) {
    const std::filesystem::path content = IRONSHIFT_CONTENT_DIR;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "ironshift-bench-opponents";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    std::string error;
    app::ModuleSettings settings;
    if (!app::BuildTable::Load(content / "scenes" / "build.json", settings.scenes, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World world;
    engine::SettingsStore store({data / "settings.json", &world.Log()});
    settings.store = &store;
    settings.contentDir = content;
    settings.dataDir = data;
    settings.recordServices = true;
    app::Modules modules;
    if (!app::RegisterModules(world, settings, modules, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    GameManager::Instance()->CurrentLevel = static_cast<int>(state.range(0));
    GameManager::Instance()->SessionStatus = 1;
    if (!modules.scenes->LoadNow(4, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Past the instruction panel, out as the robot, the fire button held.
    Frames(world, 2);
    LevelManager::Instance()->HideInstruction();
    Frames(world, 2);
    auto* input = world.GetSystem<touchinput::VirtualInput>();
    input->SetButton("bench", "Transform", true);
    Frames(world, 1);
    input->SetButton("bench", "Transform", false);
    Frames(world, 150);
    if (auto* gun = world.FindObjectOfType<WeaponScript>())
        gun->StartShooting(true);
    Frames(world, 30);
    for (auto _ : state)
        world.Frame(Frame);
    state.counters["objectives_left"] = LevelManager::Instance()->Objectives;
    world.UnloadScene();
    app::ReleaseModules();
}
// 600 frames: the fight from its first shots, 10 s of game time.
BENCHMARK(BM_OpponentsLevelFrame)->Arg(9)->Arg(8)->Arg(6)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace
