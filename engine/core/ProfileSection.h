#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Where the time of a frame goes, in frame order. Systems name theirs (System::Section);
// the World times its own passes.
enum class ProfileSection : std::uint8_t {
    Input,            // platform or scripted input, virtual controls
    SceneLoad,        // a requested scene load taking effect
    Starts,           // components' start steps
    PhysicsCallbacks, // physics-step callbacks of components
    Physics,          // the simulation step and pose sync
    ContactCallbacks, // trigger and collision reports to components
    FrameCallbacks,   // frame callbacks of components
    DelayedCalls,     // due delayed and repeating calls, delayed destruction
    Sequences,        // timed sequences resumed
    Navigation,       // navigation mesh and agents
    Particles,        // particle simulation and collision
    Animation,        // animation controllers and clips
    LateCallbacks,    // late frame callbacks of components
    Render,           // drawing the cameras' views
    Ui,               // widgets: pointer input and painting
    Audio,            // audio sources and the mixer
    Destruction,      // objects and components marked for destruction
    Other,            // everything else in the frame (time keeping, services, loop)
    Count
};

inline constexpr std::size_t ProfileSectionCount = static_cast<std::size_t>(ProfileSection::Count);

// Lower-case name for reports ("physics_callbacks").
const char* ToString(ProfileSection section);

// Numbers a frame counts besides time.
enum class ProfileCounter : std::uint8_t {
    Allocations,  // heap allocations during the frame (when a counter is installed)
    PhysicsSteps, // fixed steps run
    DrawCalls,    // draw calls issued to the graphics device
    StateChanges, // program, texture, blend, depth and buffer binds and switches
    Triangles,    // triangles drawn
    Count
};

inline constexpr std::size_t ProfileCounterCount = static_cast<std::size_t>(ProfileCounter::Count);

const char* ToString(ProfileCounter counter);

} // namespace engine
