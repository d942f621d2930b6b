// One frame of the busiest opponents' level (level 9: two riflemen on the navigation mesh, a
// turret, a creature), in the game as shipped: every module, the shipped content, the robot
// out and its gun firing, headless at 60 frames a second.
#include "ShippedGame.h"
#include "game/level/LevelManager.h"
#include "game/player/WeaponScript.h"
#include "packages/touchinput/VirtualInput.h"

#include <benchmark/benchmark.h>

namespace {

void BM_OpponentsLevelFrame(benchmark::State& state) {
    ShippedGame game("opponents", static_cast<int>(state.range(0)));
    if (!game.Ready()) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    engine::World& world = game.World();
    // Past the instruction panel, out as the robot, the fire button held.
    game.Frames(2);
    LevelManager::Instance()->HideInstruction();
    game.Frames(2);
    auto* input = world.GetSystem<touchinput::VirtualInput>();
    input->SetButton("bench", "Transform", true);
    game.Frames(1);
    input->SetButton("bench", "Transform", false);
    game.Frames(150);
    if (auto* gun = world.FindObjectOfType<WeaponScript>())
        gun->StartShooting(true);
    game.Frames(30);
    for (auto _ : state)
        world.Frame(ShippedGame::FrameTime);
    state.counters["objectives_left"] = LevelManager::Instance()->Objectives;
}
// 600 frames: the fight from its first shots, 10 s of game time.
BENCHMARK(BM_OpponentsLevelFrame)->Arg(9)->Arg(8)->Arg(6)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace
