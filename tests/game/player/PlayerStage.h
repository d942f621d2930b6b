#pragma once

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameTime.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "packages/touchinput/VirtualInput.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace player_test {

constexpr float Step = engine::GameTime::FixedDeltaTime;

// A world with the systems the player's components read: input (keys, mouse, touches),
// virtual axes, physics, animation, audio and a 1920x1080 screen. Each frame lasts one
// physics step, so a frame is one step of every component.
struct PlayerStage {
    engine::World world;
    engine::Input& input = world.AddSystem(std::make_unique<engine::Input>(engine::PlatformKind::Desktop));
    touchinput::VirtualInput& axes = world.AddSystem(std::make_unique<touchinput::VirtualInput>(&input));
    engine::PhysicsSystem& physics = world.AddSystem(std::make_unique<engine::PhysicsSystem>(world));
    engine::AnimationSystem& animation = world.AddSystem(std::make_unique<engine::AnimationSystem>());
    engine::AudioSystem& audio = world.AddSystem(std::make_unique<engine::AudioSystem>());
    engine::RenderSystem& render = world.AddSystem(std::make_unique<engine::RenderSystem>(1920, 1080));
    engine::AudioClip clip;
    std::vector<std::unique_ptr<engine::AnimatorController>> controllers;

    PlayerStage() {
        clip.SetName("thud");
        clip.length = 10.0f;
        // Axes follow their source at once, so a test reads exactly the value it set.
        for (const char* axis : {"Horizontal", "Vertical"})
            axes.SetAxisSettings(axis, {1e6f, 1e6f, true});
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame(Step);
    }
    engine::GameObject& Object(const std::string& name, engine::Vector3 position = {},
                               engine::GameObject* parent = nullptr) {
        engine::GameObject& object = world.CreateObject(name, parent);
        object.GetTransform().SetPosition(position);
        return object;
    }
    // A static box: `center` and full `size` in world units, on `layer`.
    engine::GameObject& Box(const std::string& name, engine::Vector3 center, engine::Vector3 size,
                            int layer = 0) {
        engine::GameObject& object = Object(name, center);
        object.SetLayer(layer);
        object.AddComponent<engine::BoxCollider>().SetSize(size);
        return object;
    }
    engine::AudioSource& Sound(const std::string& name, engine::GameObject* parent = nullptr) {
        auto& source = Object(name, {}, parent).AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        source.clip = &clip;
        return source;
    }
    // A controller with these parameters and `layers` empty layers at weight 1.
    engine::AnimatorController& Controller(const std::vector<engine::AnimatorParameter>& parameters,
                                           int layers) {
        auto& made = controllers.emplace_back(std::make_unique<engine::AnimatorController>());
        made->SetName("controller " + std::to_string(controllers.size()));
        made->parameters = parameters;
        for (int i = 0; i < layers; ++i) {
            engine::AnimatorLayer layer;
            layer.name = "layer " + std::to_string(i);
            made->layers.push_back(layer);
        }
        return *made;
    }
};

inline bool Near(engine::Vector3 a, engine::Vector3 b, float tolerance) {
    return (a - b).Magnitude() <= tolerance;
}

// A heading in degrees, [0, 360).
inline float YawOf(const engine::Transform& t) {
    return t.EulerAngles().y;
}

} // namespace player_test
