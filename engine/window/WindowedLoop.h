#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class Window;
class World;

// Hooks of the windowed main loop.
struct WindowedRun {
    float maxFrameSeconds = 0.1f;                 // real frame time handed to World::Frame is clamped to this
    std::function<void()> beforeFrame;            // after the events, before World::Frame (scripted input)
    std::function<void(float seconds)> frameTime; // the frame time World::Frame is about to get
    std::function<void()> afterFrame;             // after the frame is shown (screenshots, reports)
    std::function<bool()> quitRequested;          // ends the loop besides closing and Platform::Quit
    // Once, after the first frame is shown and before the next events: start-up work that
    // frame did not need. Its time is not a frame's; false ends the loop there.
    std::function<bool()> afterFirstFrame;
    std::int64_t maxFrames = -1; // stop after this many frames; -1: no limit
};

// Plays the world in real time until the window closes, the game quits or a hook says so:
// events, World::Frame with the real frame time (clamped), present. While the window is
// paused it idles and no frame advances; the first frame after a pause does not count the
// time away. Returns the number of frames played.
std::int64_t RunWindowed(World& world, Window& window, const WindowedRun& run = {});

} // namespace engine
