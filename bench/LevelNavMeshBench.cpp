// The navigation mesh build of each shipped level that has one, in the game as shipped: the
// gameplay scene loaded with that level chosen, then its surface built again and again.
#include "app/BuildTable.h"
#include "app/Registration.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameManager.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

void BM_ShippedLevelNavMeshBuild(benchmark::State& state) {
    const std::filesystem::path content = IRONSHIFT_CONTENT_DIR;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "ironshift-bench-navmesh";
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
    world.Frame(1.0f / 60.0f); // the level is active, its mesh built once
    engine::NavMeshSurface* surface = world.FindObjectOfType<engine::NavMeshSurface>();
    if (!surface || !surface->HasNavMesh()) {
        state.SkipWithError("the level has no navigation mesh");
    } else {
        for (auto _ : state)
            benchmark::DoNotOptimize(surface->BuildNavMesh());
        state.counters["polygons"] = surface->PolygonCount();
    }
    world.UnloadScene();
    app::ReleaseModules();
}
BENCHMARK(BM_ShippedLevelNavMeshBuild)->Arg(4)->Arg(6)->Arg(8)->Arg(9)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
