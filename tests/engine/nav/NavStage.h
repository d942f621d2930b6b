#pragma once

#include "engine/core/GameTime.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"

#include <memory>
#include <string>

namespace engine::nav_test {

constexpr float Frame = 1.0f / 60.0f;

// A world with physics and navigation, and a level object carrying a surface over a square
// ground (40 x 40 unless said) whose top is y = 0. Objects added before the first frame are
// part of the level when its mesh is built. The navigation benchmarks stand on it too.
struct NavStage {
    World world;
    PhysicsSystem& physics = world.AddSystem(std::make_unique<PhysicsSystem>(world));
    NavigationSystem& navigation = world.AddSystem(std::make_unique<NavigationSystem>());
    GameObject& level = world.CreateObject("level");
    NavMeshSurface& surface = level.AddComponent<NavMeshSurface>();

    // `side` in units; no ground at all without `ground`.
    explicit NavStage(bool ground = true, float side = 40.0f) {
        if (ground)
            Box("ground", {0, -0.5f, 0}, {side, 1, side});
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame(Frame);
    }
    // Runs frames until `done` or `seconds` of game time passed; true when done.
    template <class F> bool RunUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / Frame); ++i) {
            world.Frame(Frame);
            if (done())
                return true;
        }
        return false;
    }
    GameObject& Object(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
        GameObject& object = world.CreateObject(name, parent ? parent : &level);
        object.GetTransform().SetPosition(position);
        return object;
    }
    BoxCollider& Box(const std::string& name, Vector3 position, Vector3 size, GameObject* parent = nullptr) {
        auto& box = Object(name, position, parent).AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    NavMeshAgent& Agent(const std::string& name, Vector3 position) {
        return Object(name, position).AddComponent<NavMeshAgent>();
    }
    int Warnings(const std::string& text) {
        int n = 0;
        for (const auto& line : world.Log().Lines())
            if (line.level != LogLevel::Info && line.text.find(text) != std::string::npos)
                ++n;
        return n;
    }
};

inline float Flat(Vector3 a, Vector3 b) {
    return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

inline bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace engine::nav_test
