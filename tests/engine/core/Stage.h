#pragma once

#include "tests/engine/core/Cue.h"
#include "tests/engine/core/Journal.h"
#include "tests/engine/core/Probe.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::testkit {

// A world with a Journal and helpers to build probed objects and run frames.
struct Stage {
    static constexpr float Fps60 = 1.0f / 60.0f;

    World world;
    Journal& journal = world.AddSystem(std::make_unique<Journal>());

    void Frames(int count, float delta = Fps60) {
        for (int i = 0; i < count; ++i)
            world.Frame(delta);
    }
    // A new active object at the root (or under `parent`) with a Probe (Awake runs now).
    Probe& Spawn(std::string name, GameObject* parent = nullptr) {
        return world.CreateObject(std::move(name), parent).AddComponent<Probe>();
    }
    // An object outside the world carrying a Probe, for trees built before they enter.
    std::unique_ptr<GameObject> Detached(std::string name, bool active = true, bool probeEnabled = true) {
        auto object = world.CreateDetached(std::move(name));
        object->SetActive(active);
        object->AddComponent<Probe>().SetEnabled(probeEnabled);
        return object;
    }
    GameObject& Object(std::string_view name) {
        GameObject* object = world.FindAnyByName(name);
        if (!object)
            throw std::logic_error("the stage has no object named " + std::string(name));
        return *object;
    }
    Probe& ProbeOn(std::string_view name) { return *Object(name).GetComponent<Probe>(); }
    // A Cue on its own object, for actions inside the frame.
    Cue& Director() { return world.CreateObject("director").AddComponent<Cue>(); }
};

} // namespace engine::testkit
