#pragma once

#include "app/ScenarioRunner.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

// Plays like a restless player for soak runs (--bot SEED): holds the driving and walking
// axes for random stretches, turns the camera, taps the player's buttons and, now and then,
// the level's own buttons that keep it in the level (the instruction's OK, resume, retry,
// transform, attacks). The same seed gives the same play.
class InputBot {
public:
    InputBot(engine::World& world, InputHooks hooks, std::uint64_t seed);

    // Chooses this frame's input; call before each frame with its time.
    void Step(float seconds);

    // The level buttons it clicks, by object name.
    std::vector<std::string> buttons;

private:
    float Uniform(float low, float high);

    engine::World& world_;
    InputHooks hooks_;
    std::mt19937_64 random_;
    float axesLeft_ = 0.0f;   // seconds until new axis values
    float clickLeft_ = 0.0f;  // seconds until the next button click
    float turnLeft_ = 0.0f;   // seconds of camera turning left
    float turn_ = 0.0f;       // mouse pixels a frame while turning
    std::string heldButton_;  // virtual button held now, or ""
    float buttonLeft_ = 0.0f; // seconds it stays held
};

} // namespace app
