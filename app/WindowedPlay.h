#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace engine {
class Window;
class World;
} // namespace engine

namespace app {

class SessionRecorder;

// What the executable opens a window for.
enum class WindowUse {
    Play,      // shown, resizable, pauses when it loses focus
    OffScreen, // never shown: draws frames for a script's screenshots
};

// Opens the game's window on `world` (drawing, events to its input and widgets), `width` x
// `height` pixels; null with `error` when there is no display or no usable OpenGL. `vsync`
// false lets frames run as fast as they can (frame-rate measurements).
std::unique_ptr<engine::Window> OpenGameWindow(engine::World& world, WindowUse use, bool vsync, int width,
                                               int height, std::string& error);

// Plays `world` in real time in `window` until it closes, the game quits or `frames` have
// run (-1: no limit): each frame takes the events and the game controller, then runs with
// the real frame time (at most 0.1 s). With `recorder`, every input and frame time is kept
// in it. `afterFirstFrame` runs once the first frame is shown (start-up work it did not
// need); false ends the play there. Returns the frames played.
std::int64_t PlayInWindow(engine::World& world, engine::Window& window, std::int64_t frames,
                          SessionRecorder* recorder = nullptr, std::function<bool()> afterFirstFrame = {});

// Saves the last frame `world` drew as a PNG. "" when saved; else why not: with `skipped`
// set when nothing draws here (no display), else the file cannot be written.
std::string SaveFrame(engine::World& world, const std::string& file, bool& skipped);

// Real time over a stretch of frames, for --fps-report.
class FrameClock {
public:
    FrameClock();
    // Leaves `seconds` of work between two frames out of the time.
    void Exclude(double seconds) { excluded_ += seconds; }
    // One line: frames, seconds, frames a second and milliseconds a frame, with `what`
    // ("windowed 1280x720, OpenGL ...") after it.
    void Report(std::int64_t frames, const std::string& what, std::ostream& out) const;

private:
    double start_ = 0.0;
    double excluded_ = 0.0;
};

} // namespace app
