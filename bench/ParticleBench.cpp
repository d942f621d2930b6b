#include "engine/core/World.h"
#include "engine/particles/ParticleCollisionHandler.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

using namespace engine;

constexpr float FrameTime = 1.0f / 60.0f;
constexpr float Half = 50.0f; // the arena's half width, world units

// Counts the reports it gets.
class HitCounter : public Component, public ParticleCollisionHandler {
public:
    static constexpr const char* TypeName = "HitCounter";
    void OnParticleCollision(GameObject&) override { ++hits; }
    long hits = 0;
};

// A closed 100 x 20 x 100 room (floor, ceiling, four walls) with crates and pillars inside,
// `colliders` colliders in all, and `systems` emitters that fill it with `particles` live
// particles bouncing about under gravity; with collision they bounce off everything and
// never die, so the count stays put frame after frame.
struct Room {
    World world;
    PhysicsSystem& physics = world.AddSystem(std::make_unique<PhysicsSystem>(world));
    ParticleSimulation& simulation = world.AddSystem(std::make_unique<ParticleSimulation>());
    std::vector<ParticleSystem*> systems;
    HitCounter* counter = nullptr;

    Room(int colliders, int particles, bool collide, int emitters = 20) {
        std::mt19937 random(5);
        std::uniform_real_distribution<float> across(-Half + 3, Half - 3);
        std::uniform_real_distribution<float> side(1.0f, 5.0f);
        auto box = [&](Vector3 at, Vector3 size) {
            GameObject& o = world.CreateObject("box");
            o.GetTransform().SetPosition(at);
            o.AddComponent<BoxCollider>().SetSize(size);
        };
        const float wide = 2 * Half + 2; // overlapping at the corners, as a level's walls do
        box({0, -0.5f, 0}, {wide, 1, wide});
        box({0, 20.5f, 0}, {wide, 1, wide});
        box({Half + 0.5f, 10, 0}, {1, 22, wide});
        box({-Half - 0.5f, 10, 0}, {1, 22, wide});
        box({0, 10, Half + 0.5f}, {wide, 22, 1});
        box({0, 10, -Half - 0.5f}, {wide, 22, 1});
        for (int i = 6; i < colliders; ++i) {
            const float h = i % 3 == 0 ? 8.0f : side(random);
            box({across(random), h * 0.5f, across(random)}, {side(random), h, side(random)});
        }
        for (int i = 0; i < emitters; ++i) {
            GameObject& o = world.CreateObject("emitter");
            o.GetTransform().SetPosition({across(random), 12.0f, across(random)});
            auto& s = o.AddComponent<ParticleSystem>();
            s.shape = {ParticleShapeType::Sphere, 25.0f, 2.0f, 1.0f};
            s.simulationSpace = ParticleSimulationSpace::World;
            s.playOnAwake = false;
            s.rateOverTime = 0.0f;
            s.maxParticles = particles / emitters;
            s.startLifetime = 1e6f;
            s.startSpeed = {4.0f, 12.0f};
            s.gravityModifier = 1.0f;
            s.randomSeed = i + 1;
            s.collision.enabled = collide;
            s.collision.bounce = 0.9f;
            s.collision.lifetimeLoss = 0.0f;
            systems.push_back(&s);
        }
        counter = &systems.front()->Owner().AddComponent<HitCounter>();
        world.Frame(FrameTime); // starts, and the frame time every move below uses
        for (ParticleSystem* s : systems)
            s->Emit(s->maxParticles);
        // Let them spread out over the room before measuring (the physics steps of these
        // frames also settle the broadphase as a running game does).
        for (int i = 0; i < 120; ++i)
            world.Frame(FrameTime);
    }
    int Particles() const {
        int n = 0;
        for (const ParticleSystem* s : systems)
            n += s->ParticleCount();
        return n;
    }
};

// One frame of the particle pass: every system moves, collides and reports.
void BM_ParticleFrame(benchmark::State& state) {
    const bool collide = state.range(2) != 0;
    Room room(static_cast<int>(state.range(1)), static_cast<int>(state.range(0)), collide);
    long hits = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const long before = room.counter->hits;
        const std::uint64_t heap = AllocationCounter::Total();
        room.simulation.OnAnimate(room.world);
        allocations += AllocationCounter::Total() - heap;
        hits += room.counter->hits - before;
    }
    state.counters["particles"] = room.Particles();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["reports_one_system"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
    int hitsThisFrame = 0;
    for (const ParticleSystem* s : room.systems)
        hitsThisFrame += static_cast<int>(s->CollisionEvents().size());
    state.counters["hits_last_frame"] = hitsThisFrame;
}
BENCHMARK(BM_ParticleFrame)
    ->ArgNames({"particles", "colliders", "collision"})
    ->Args({5000, 200, 1})
    ->Args({5000, 200, 0})
    ->Args({1000, 200, 1})
    ->Unit(benchmark::kMillisecond);

// One frame of the particle pass with `range(0)` guns at rest (a soldier's gun and flash
// between shots: enabled, not played) and `range(1)` of them firing a burst each frame.
void BM_ParticleIdleGuns(benchmark::State& state) {
    World world;
    world.AddSystem(std::make_unique<PhysicsSystem>(world));
    auto& simulation = world.AddSystem(std::make_unique<ParticleSimulation>());
    std::vector<ParticleSystem*> guns;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& o = world.CreateObject("gun");
        o.GetTransform().SetPosition({static_cast<float>(i % 40), 1.0f, static_cast<float>(i / 40)});
        auto& s = o.AddComponent<ParticleSystem>();
        s.shape.type = ParticleShapeType::Point;
        s.playOnAwake = false;
        s.looping = false;
        s.duration = 0.05f;
        s.rateOverTime = 0.0f;
        s.bursts = {{0.0f, 1, 1, 0.01f}};
        s.startLifetime = 0.1f;
        s.randomSeed = i + 1;
        guns.push_back(&s);
    }
    for (int i = 0; i < 10; ++i)
        world.Frame(FrameTime);
    const auto firing = static_cast<std::size_t>(state.range(1));
    for (auto _ : state) {
        for (std::size_t i = 0; i < firing; ++i)
            guns[i]->Play();
        simulation.OnAnimate(world);
    }
    state.counters["moved_systems"] = simulation.AwakeSystemCount();
}
BENCHMARK(BM_ParticleIdleGuns)
    ->ArgNames({"guns", "firing"})
    ->Args({1000, 0})
    ->Args({1000, 20})
    ->Unit(benchmark::kMicrosecond);

} // namespace
