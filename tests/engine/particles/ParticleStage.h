#pragma once

#include "engine/core/GameTime.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleCollisionHandler.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::particles_test {

constexpr float Frame = 1.0f / 50.0f; // one physics step a frame

// A world with physics and the particle simulation.
struct ParticleStage {
    World world;
    PhysicsSystem& physics = world.AddSystem(std::make_unique<PhysicsSystem>(world));
    ParticleSimulation& simulation = world.AddSystem(std::make_unique<ParticleSimulation>());

    void Frames(int count, float dt = Frame) {
        for (int i = 0; i < count; ++i)
            world.Frame(dt);
    }
    // Frames for `seconds` of game time.
    void Run(float seconds, float dt = Frame) { Frames(static_cast<int>(std::lround(seconds / dt)), dt); }

    // A system at `position` aiming along +Z: point shape, no emission of its own, long-lived
    // particles, fixed seed; callers change what they test.
    ParticleSystem& System(const std::string& name = "Emitter", Vector3 position = {}) {
        GameObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& system = object.AddComponent<ParticleSystem>();
        system.shape.type = ParticleShapeType::Point;
        system.rateOverTime = 0.0f;
        system.startLifetime = 10.0f;
        system.startSpeed = 0.0f;
        system.randomSeed = 7;
        return system;
    }
    // A static box collider.
    BoxCollider& Wall(const std::string& name, Vector3 position, Vector3 size = {10, 10, 1}, int layer = 0) {
        GameObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.SetLayer(layer);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
};

// Writes "<frame> <own object> hit-by|hit <other>" for every report it gets.
class HitRecorder : public Component, public ParticleCollisionHandler {
public:
    static constexpr const char* TypeName = "HitRecorder";

    void OnParticleCollision(GameObject& other) override {
        lines.push_back(std::to_string(Time().frameCount) + " " + Owner().Name() + " " + other.Name());
        if (log)
            log->push_back("collision " + Owner().Name());
        if (onHit)
            onHit(other);
    }

    std::vector<std::string> lines;
    std::vector<std::string>* log = nullptr;
    std::function<void(GameObject&)> onHit;
};

} // namespace engine::particles_test
