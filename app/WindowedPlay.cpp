/*
 * Runs the game in a real window, and captures or times what it draws. PlayInWindow drives the
 * world through engine::RunWindowed, hanging the controller mapping and the optional recorder on
 * its callbacks. The recorder is given the same controller state and seconds as the game, which is
 * what lets a replay repeat them. SaveFrame and FrameClock work on frames that have already run.
 */
#include "app/WindowedPlay.h"

#include "app/GamepadMapping.h"
#include "app/SessionRecorder.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"
#include "engine/window/WindowedLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <ostream>

namespace app {

namespace {

// The steady clock does not jump when the system time is set; only differences between two
// readings mean anything.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

std::unique_ptr<engine::Window> OpenGameWindow(engine::World& world, WindowUse use, bool vsync, int width,
                                               int height, std::string& error) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Asking the platform layer without any display makes it print its own complaints.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        // Reached only when all three variables are unset: SDL_VIDEODRIVER can choose a driver
        // that needs no display server.
        error = "cannot open a window: there is no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
#endif
    engine::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.vsync = vsync;
    if (use == WindowUse::OffScreen) {
        settings.hidden = true;
        settings.resizable = false;
        // Overrides the `vsync` argument, so a hidden window does not wait for a display's
        // refresh.
        settings.vsync = false;
        // Nobody is looking at it: losing a focus it never had must not stop the script.
        settings.pauseOnFocusLoss = false;
    }
    return engine::Window::Open(world, settings, error);
}

std::int64_t PlayInWindow(engine::World& world, engine::Window& window, std::int64_t frames,
                          SessionRecorder* recorder, std::function<bool()> afterFirstFrame) {
    GamepadMapping pad(world);
    engine::WindowedRun run;
    run.afterFirstFrame = std::move(afterFirstFrame);
    run.maxFrameSeconds = 0.1f;
    run.maxFrames = frames;
    // Runs with `pad` captured by reference, which holds because the loop ends before this
    // function returns. The size and controller are recorded before the mapping acts on them.
    run.beforeFrame = [&pad, &window, recorder] {
        const float seconds = static_cast<float>(window.LastFrameSeconds());
        if (recorder) {
            recorder->Screen(window.DrawableSize());
            recorder->Pad(window.Gamepad(), seconds);
        }
        pad.Apply(window.Gamepad(), seconds);
    };
    if (recorder) {
        // Only the pointer hook is replaced. Noting the size before each pointer adds no needless
        // events, as Screen records changes only.
        engine::InputTap tap = recorder->Tap();
        // Pointers land on the canvas of the drawable size they met.
        tap.pointer = [recorder, &window](engine::PointerAction action, int pointer, engine::Vector2 at) {
            recorder->Screen(window.DrawableSize());
            recorder->Pointer(action, pointer, at);
        };
        window.SetInputTap(std::move(tap));
        // Closes the recorded line with the frame time the loop passes in, after that frame's
        // input has been gathered.
        run.frameTime = [recorder](float seconds) {
            recorder->Frame(seconds);
        };
    }
    return engine::RunWindowed(world, window, run);
}

std::string SaveFrame(engine::World& world, const std::string& file, bool& skipped) {
    // Cleared first, so a failed write is not mistaken for having no display.
    skipped = false;
    auto* render = world.GetSystem<engine::RenderSystem>();
    if (!render || !render->Backend()) {
        skipped = true;
        return "screenshot needs a display";
    }
    std::string error;
    if (!render->SaveScreenshot(file, error))
        return error;
    // Beside the picture, where its texts lie (pixels from the top-left: x0 y0 x1 y1 text), so
    // the display test can find labels drawn over each other.
    std::ofstream texts(file + ".texts");
    // Text boxes count y upwards, the file downwards, so max.y becomes the top edge: at height
    // 720, y from 700 to 716 is written as 4 to 20.
    const int height = render->ScreenHeight();
    for (const engine::DrawnText& t : render->Backend()->LastTexts()) {
        std::string line = t.text;
        std::replace(line.begin(), line.end(), '\n', ' ');
        texts << t.min.x << ' ' << (static_cast<float>(height) - t.max.y) << ' ' << t.max.x << ' '
              << (static_cast<float>(height) - t.min.y) << ' ' << line << '\n';
    }
    // Catches a failed open as well, since writes to a failed stream do nothing.
    if (!texts)
        return "cannot write " + file + ".texts";
    return {};
}

FrameClock::FrameClock() : start_(Now()) {}

void FrameClock::Report(std::int64_t frames, const std::string& what, std::ostream& out) const {
    const double seconds = Now() - start_ - excluded_;
    // Both divisions are guarded, giving 0 for no time or no frames. 120 frames in 2 s give 60.0
    // frames/s and 16.67 ms a frame.
    const double perSecond = seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0;
    const double perFrame = frames > 0 ? seconds * 1000.0 / static_cast<double>(frames) : 0.0;
    out << "ironshift: fps report: " << frames << " frames in " << std::fixed << std::setprecision(2)
        << seconds << " s: " << std::setprecision(1) << perSecond << " frames/s, " << std::setprecision(2)
        << perFrame << " ms a frame (" << what << ")\n";
    // std::fixed stays set on a stream, so later numbers on `out` would keep that notation.
    out.unsetf(std::ios::floatfield);
}

} // namespace app
