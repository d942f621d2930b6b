/*
 * Runs the game loop: pump events, check for a reason to stop, draw a frame of the measured time,
 * present it, and return how many frames were drawn.
 */
#include "engine/window/WindowedLoop.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/window/Window.h"

#include <algorithm>
#include <chrono>

namespace engine {

std::int64_t RunWindowed(World& world, Window& window, const WindowedRun& run) {
    using Clock = std::chrono::steady_clock;
    std::int64_t frames = 0;
    auto last = Clock::now();
    // A negative maxFrames means no limit; 0 draws nothing.
    while (run.maxFrames < 0 || frames < run.maxFrames) {
        window.PumpEvents();
        const auto* platform = world.GetSystem<Platform>();
        if (window.CloseRequested() || (platform && platform->QuitRequested()) ||
            (run.quitRequested && run.quitRequested()))
            break;
        if (window.Paused()) {
            // The timeout keeps quitRequested checked about ten times a second while paused.
            window.WaitForEvents(100);
            last = Clock::now(); // the time away is not a frame
            continue;
        }
        const auto now = Clock::now();
        const float elapsed = std::chrono::duration<float>(now - last).count();
        last = now;
        if (run.beforeFrame)
            run.beforeFrame();
        // After a 2 s stall with a maxFrameSeconds of 0.1, the game advances 0.1 s.
        const float seconds = std::clamp(elapsed, 0.0f, run.maxFrameSeconds);
        if (run.frameTime)
            run.frameTime(seconds);
        world.Frame(seconds);
        window.Present();
        ++frames;
        if (run.afterFrame)
            run.afterFrame();
        if (frames == 1 && run.afterFirstFrame) {
            if (!run.afterFirstFrame())
                break;
            // Both clocks restart, so the callback's duration counts neither as frame time nor as
            // game time.
            window.RestartFrameClock();
            last = Clock::now();
        }
    }
    return frames;
}

} // namespace engine
