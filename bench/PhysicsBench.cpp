/*
 * Times physics steps over a seeded crowd of boxes and spheres that circle through trigger
 * volumes. Scene builds the world and runs it for 100 frames before timing starts; Orbiter pulls
 * on its body each step while Counter tallies trigger callbacks. The benchmark reads the tally
 * before and after the timed loop, so reports from the warm-up stay out of the result.
 */
#include "engine/core/GameTime.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ContactHandler.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>

namespace {

using namespace engine;

// Pulls its body towards the vertical axis every step, so bodies keep circling, crossing
// each other's paths and the trigger volumes instead of coming to rest.
class Orbiter : public Component {
public:
    static constexpr const char* TypeName = "Orbiter";
    // FixedUpdate dereferences this pointer, so a Rigidbody must be on the object by the time this
    // runs.
    void Awake() override { body = Owner().GetComponent<Rigidbody>(); }
    void FixedUpdate() override {
        const Vector3 p = GetTransform().Position();
        // The pull grows with distance, 0.5 per unit: a body at x = 10, z = 0 is accelerated by 5
        // towards the axis. Height is left to gravity.
        body->AddForce({-p.x * 0.5f, 0, -p.z * 0.5f}, ForceMode::Acceleration);
    }
    Rigidbody* body = nullptr;
};

// Counts what its trigger volume reports.
class Counter : public Component, public ContactHandler {
public:
    static constexpr const char* TypeName = "Counter";
    void OnTriggerEnter(Collider&) override { ++reports; }
    void OnTriggerStay(Collider&) override { ++reports; }
    void OnTriggerExit(Collider&) override { ++reports; }
    long reports = 0;
};

struct Scene {
    World world;
    PhysicsSystem& physics = world.AddSystem(std::make_unique<PhysicsSystem>(world));
    std::vector<Counter*> counters;

    Scene(int bodies, int triggers) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        // Grows with the square root of the body count to keep the crowding roughly alike: 200
        // bodies give about 24.2, 2000 about 70.1.
        const float extent = 3.0f + std::sqrt(static_cast<float>(bodies)) * 1.5f; // world units
        GameObject& ground = world.CreateObject("ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        // Reaches 2 * extent from the centre on each side, twice the farthest starting radius, so
        // bodies that swing outward still have ground under them. The top face lies at y = 0.
        ground.AddComponent<BoxCollider>().SetSize({4 * extent, 1, 4 * extent});
        constexpr float tau = 6.2831853f;
        for (int i = 0; i < triggers; ++i) {
            const float angle = tau * static_cast<float>(i) / static_cast<float>(triggers);
            const float radius = extent * (0.3f + 0.6f * unit(random));
            GameObject& zone = world.CreateObject("zone");
            zone.GetTransform().SetPosition({radius * std::cos(angle), 1, radius * std::sin(angle)});
            auto& box = zone.AddComponent<BoxCollider>();
            box.SetSize({3, 2, 3});
            box.SetIsTrigger(true);
            counters.push_back(&zone.AddComponent<Counter>());
        }
        for (int i = 0; i < bodies; ++i) {
            const float angle = tau * unit(random);
            const float radius = extent * (0.2f + 0.8f * unit(random));
            GameObject& object = world.CreateObject("body");
            object.GetTransform().SetPosition(
                {radius * std::cos(angle), 0.5f + 2.0f * unit(random), radius * std::sin(angle)});
            if (i % 2 == 0)
                object.AddComponent<BoxCollider>();
            else
                object.AddComponent<SphereCollider>();
            auto& body = object.AddComponent<Rigidbody>();
            body.SetFreezeRotation(i % 3 == 0);
            // Roughly the circling speed, off by up to a third so paths cross.
            const float speed = radius * std::sqrt(0.5f) * (0.67f + 0.66f * unit(random));
            // The direction is the tangent at this angle. A circle under a pull of 0.5 * radius
            // needs radius * sqrt(0.5): about 7.07 at radius 10, which the random factor spreads
            // from about 4.7 to 9.4.
            body.SetVelocity({-std::sin(angle) * speed, 0, std::cos(angle) * speed});
            object.AddComponent<Orbiter>();
        }
        for (int i = 0; i < 100; ++i) // settle onto the ground and get going
            world.Frame(GameTime::FixedDeltaTime);
    }

    long Reports() const {
        long total = 0;
        for (const Counter* c : counters)
            total += c->reports;
        return total;
    }
};

// One frame that runs exactly one physics step: the bodies' step callbacks, the pose sync,
// the simulation, the contact diff and the reports.
void BM_PhysicsStep(benchmark::State& state) {
    const auto bodies = static_cast<int>(state.range(0));
    Scene scene(bodies, 50);
    const long before = scene.Reports();
    for (auto _ : state)
        scene.world.Frame(GameTime::FixedDeltaTime);
    state.SetItemsProcessed(state.iterations() * bodies);
    state.counters["trigger_reports_per_step"] = benchmark::Counter(
        static_cast<double>(scene.Reports() - before) / static_cast<double>(state.iterations()));
    // Bodies are created without a parent, so scanning the roots finds them; the ground and zones
    // have no Rigidbody and are passed over. A count well below `bodies` means sleeping bodies
    // made the steps cheaper.
    int awake = 0;
    for (const auto& root : scene.world.Roots())
        if (const auto* body = root->GetComponent<Rigidbody>())
            awake += body->IsSleeping() ? 0 : 1;
    state.counters["awake_bodies"] = awake;
}
BENCHMARK(BM_PhysicsStep)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace
