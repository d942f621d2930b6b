// The navigation mesh build of each shipped level that has one, in the game as shipped: the
// gameplay scene loaded with that level chosen, then its surface built again and again.
#include "ShippedGame.h"
#include "engine/nav/NavMeshSurface.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ShippedLevelNavMeshBuild(benchmark::State& state) {
    ShippedGame game("navmesh", static_cast<int>(state.range(0)));
    if (!game.Ready()) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    game.Frames(1); // the level is active, its mesh built once
    engine::NavMeshSurface* surface = game.World().FindObjectOfType<engine::NavMeshSurface>();
    if (!surface || !surface->HasNavMesh()) {
        state.SkipWithError("the level has no navigation mesh");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(surface->BuildNavMesh());
    state.counters["polygons"] = surface->PolygonCount();
}
BENCHMARK(BM_ShippedLevelNavMeshBuild)
    ->Arg(4)
    ->Arg(6)
    ->Arg(8)
    ->Arg(9)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
