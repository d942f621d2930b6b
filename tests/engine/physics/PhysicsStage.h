#pragma once

#include "engine/core/GameTime.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactHandler.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace engine::physics_test {

// Writes every report it gets as "<kind> <phase> <other object>", with the step it came in.
class Recorder : public Component, public ContactHandler {
public:
    static constexpr const char* TypeName = "Recorder";

    void OnCollisionEnter(const Collision& c) override { Collide("collision enter", c); }
    void OnCollisionStay(const Collision& c) override { Collide("collision stay", c); }
    void OnCollisionExit(const Collision& c) override { Collide("collision exit", c); }
    void OnTriggerEnter(Collider& other) override { Note("trigger enter " + other.Owner().Name()); }
    void OnTriggerStay(Collider& other) override { Note("trigger stay " + other.Owner().Name()); }
    void OnTriggerExit(Collider& other) override { Note("trigger exit " + other.Owner().Name()); }

    // The lines whose text starts with `prefix`.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& line : lines)
            if (line.rfind(prefix, 0) == 0)
                ++n;
        return n;
    }

    std::vector<std::string> lines;
    std::vector<long> steps;           // the step of each line
    std::vector<Collision> collisions; // copies; the pointers stay valid while the objects live

private:
    void Collide(const std::string& what, const Collision& c) {
        collisions.push_back(c);
        Note(what + " " + c.gameObject->Name());
    }
    void Note(const std::string& line) {
        lines.push_back(line);
        steps.push_back(std::lround(Time().time / static_cast<double>(GameTime::FixedDeltaTime)));
    }
};

// A world with a physics system, run one physics step per frame.
struct PhysicsStage {
    World world;
    PhysicsSystem& physics = world.AddSystem(std::make_unique<PhysicsSystem>(world));

    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame(GameTime::FixedDeltaTime);
    }
    GameObject& Object(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
        GameObject& object = world.CreateObject(name, parent);
        object.GetTransform().SetPosition(position);
        return object;
    }
    // A static box whose top face is y = 0.
    GameObject& Ground() {
        GameObject& ground = Object("ground", {0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({50, 1, 50});
        return ground;
    }
    BoxCollider& Box(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}) {
        auto& box = Object(name, position).AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    // A dynamic unit cube with gravity off unless asked for.
    Rigidbody& Crate(const std::string& name, Vector3 position, bool gravity = false) {
        GameObject& object = Object(name, position);
        object.AddComponent<BoxCollider>();
        auto& body = object.AddComponent<Rigidbody>();
        body.SetUseGravity(gravity);
        return body;
    }
};

inline bool Near(Vector3 a, Vector3 b, float tolerance) {
    return (a - b).Magnitude() <= tolerance;
}

} // namespace engine::physics_test
