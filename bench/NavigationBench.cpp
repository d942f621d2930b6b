#include "tests/engine/nav/NavStage.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace engine;
using nav_test::NavStage;

constexpr float FrameTime = nav_test::Frame;

// A 200 x 200 level: the ground, `obstacles` crates and walls scattered over it (seeded),
// and a surface over all of it.
struct Arena : NavStage {
    std::mt19937 random{11};

    explicit Arena(int obstacles) : NavStage(true, 200.0f) {
        std::uniform_real_distribution<float> across(-95.0f, 95.0f);
        std::uniform_real_distribution<float> side(1.0f, 4.0f);
        for (int i = 0; i < obstacles; ++i) {
            const Vector3 size{side(random), 2.0f, i % 4 == 0 ? 8.0f : side(random)};
            const Vector3 at{across(random), 1.0f, across(random)};
            Box("obstacle", at, size).GetTransform().SetEulerAngles({0, across(random) * 2.0f, 0});
        }
    }
};

// Soldiers on patrol: each walks the four corners of a 5 x 5 square round its start, taking
// the next corner when the last is reached, as the game's soldiers do.
struct Patrols {
    struct Soldier {
        NavMeshAgent* agent;
        Vector3 start;
        int next = 0;
    };
    std::vector<Soldier> soldiers;

    Patrols(Arena& arena, int count) {
        std::uniform_real_distribution<float> across(-90.0f, 90.0f);
        while (static_cast<int>(soldiers.size()) < count) {
            const Vector3 at{across(arena.random), 0, across(arena.random)};
            Vector3 onMesh;
            if (!arena.surface.SamplePosition(at, 0.5f, onMesh))
                continue;
            GameObject& object = arena.world.CreateObject("soldier", &arena.level);
            object.GetTransform().SetPosition(onMesh);
            auto& agent = object.AddComponent<NavMeshAgent>();
            agent.speed = 2.5f;
            agent.autoBraking = false;
            soldiers.push_back({&agent, onMesh});
        }
    }
    void Decide() {
        static constexpr float Corners[4][2] = {{-2.5f, -2.5f}, {2.5f, -2.5f}, {2.5f, 2.5f}, {-2.5f, 2.5f}};
        for (auto& s : soldiers) {
            if (s.agent->PathPending() || s.agent->RemainingDistance() >= 0.5f)
                continue;
            const auto& c = Corners[s.next];
            s.agent->SetDestination(s.start + Vector3{c[0], 0, c[1]});
            s.next = (s.next + 1) % 4;
        }
    }
};

// One navigation update (every crowd, every agent's transform) with N patrolling agents.
void BM_CrowdUpdate(benchmark::State& state) {
    Arena arena(200);
    Patrols patrols(arena, static_cast<int>(state.range(0)));
    // Warm up: every agent on its way, paths found.
    for (int i = 0; i < 120; ++i) {
        patrols.Decide();
        arena.world.Frame(FrameTime);
    }
    for (auto _ : state) {
        patrols.Decide();
        arena.navigation.OnAnimate(arena.world);
    }
    state.counters["agents"] = static_cast<double>(arena.surface.AgentCount());
    state.SetLabel("200 x 200 mesh, 200 obstacles");
}
BENCHMARK(BM_CrowdUpdate)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same patrols with the player standing at the middle of one side: the agents beyond
// the surface's detail distance (40) of it, about four in five, take the cheap update.
void BM_CrowdUpdateFarFromPlayer(benchmark::State& state) {
    Arena arena(200);
    GameObject& player = arena.world.CreateObject("player");
    player.SetTag(NavigationSystem::PlayerTag);
    player.GetTransform().SetPosition({0, 0, -80});
    Patrols patrols(arena, static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) {
        patrols.Decide();
        arena.world.Frame(FrameTime);
    }
    for (auto _ : state) {
        patrols.Decide();
        arena.navigation.OnAnimate(arena.world);
    }
    int far = 0;
    for (const auto& s : patrols.soldiers)
        far += s.agent->IsFar() ? 1 : 0;
    state.counters["far"] = far;
    state.SetLabel("200 x 200 mesh, 200 obstacles, the player at a side");
}
BENCHMARK(BM_CrowdUpdateFarFromPlayer)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// N agents standing in groups of ten (guards at their posts), no destination: what the
// crowd costs when nobody goes anywhere.
void BM_CrowdStanding(benchmark::State& state) {
    Arena arena(200);
    std::uniform_real_distribution<float> across(-85.0f, 85.0f);
    std::uniform_real_distribution<float> near(-2.0f, 2.0f);
    int placed = 0;
    while (placed < state.range(0)) {
        const Vector3 post{across(arena.random), 0, across(arena.random)};
        for (int k = 0; k < 10 && placed < state.range(0); ++k) {
            Vector3 onMesh;
            if (!arena.surface.SamplePosition(post + Vector3{near(arena.random), 0, near(arena.random)}, 0.5f,
                                              onMesh))
                continue;
            arena.Agent("guard", onMesh);
            ++placed;
        }
    }
    for (int i = 0; i < 120; ++i)
        arena.world.Frame(FrameTime); // settled: pushed apart where they stood too close
    for (auto _ : state)
        arena.navigation.OnAnimate(arena.world);
    state.counters["agents"] = static_cast<double>(arena.surface.AgentCount());
}
BENCHMARK(BM_CrowdStanding)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// N agents chasing one moving target, each setting its destination every physics step.
void BM_CrowdChase(benchmark::State& state) {
    Arena arena(200);
    Patrols patrols(arena, static_cast<int>(state.range(0)));
    float angle = 0.0f;
    auto chase = [&] {
        angle += 0.1f * FrameTime;
        const Vector3 target{40.0f * std::cos(angle), 0, 40.0f * std::sin(angle)};
        for (int step = 0; step < 1; ++step)
            for (auto& s : patrols.soldiers)
                s.agent->SetDestination(target);
    };
    for (int i = 0; i < 120; ++i) {
        chase();
        arena.world.Frame(FrameTime);
    }
    for (auto _ : state) {
        chase();
        arena.navigation.OnAnimate(arena.world);
    }
}
BENCHMARK(BM_CrowdChase)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The mesh build of a level-sized set of colliders: 200 x 200 ground, N obstacles.
void BM_NavMeshBuild(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(arena.surface.BuildNavMesh());
    state.counters["polygons"] = arena.surface.PolygonCount();
}
BENCHMARK(BM_NavMeshBuild)->Arg(0)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
