#pragma once

#include <cstdint>

namespace engine {

// The clocks of one frame. Scaled values are in seconds of game time; a time-scale change
// takes effect from the next frame.
struct GameTime {
    static constexpr float FixedDeltaTime = 0.02f;     // seconds per physics step
    static constexpr float MaximumDeltaTime = 0.3333f; // longest frame time, seconds
    static constexpr int MaxStepsPerFrame = 16;        // MaximumDeltaTime / FixedDeltaTime

    double time = 0.0;         // scaled time at the start of this frame (physics time inside a step)
    double unscaledTime = 0.0; // real time since the start, unaffected by the time scale
    float deltaTime = 0.0f;    // scaled duration of this frame (fixed step inside a physics step)
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;      // 0 freezes game time, physics and timed sequences
    std::int64_t frameCount = 0; // frames begun so far
    bool inFixedStep = false;    // true while physics-step callbacks run
};

} // namespace engine
