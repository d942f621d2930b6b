#pragma once

#include "engine/core/Vector2.h"
#include "engine/window/GamepadState.h"
#include "engine/window/InputTap.h"
#include "engine/window/WindowSettings.h"

#include <memory>
#include <string>

namespace engine {

class World;

// The game's window on a desktop or a phone: an SDL2 window with an OpenGL context whose
// events feed the world's Input (keys, mouse movement, touches) and UiSystem (presses on
// widgets). Opening it plugs the OpenGL backend, the UI painter and the frame-rate overlay
// into the world's RenderSystem.
//
// Keys the window keeps for itself: F11 toggles fullscreen, F3 the frame-rate overlay.
// Closing the window asks the game to quit (Platform::Quit when the world has a Platform).
// When the window loses focus or is minimised (a phone app sent to the background) it is
// Paused: held keys, presses and touches are let go, the audio listener is paused, and the
// loop should stop advancing frames (game time is the game's own: its time scale stays as
// it was). On regaining focus the audio pause goes back to what the game had set.
class Window {
public:
    // Null with `error` when there is no display, the window or a suitable OpenGL context
    // cannot be made, or the renderer cannot start (shader, font). The world must outlive
    // the window's use (PumpEvents, Present); it gets a RenderSystem if it has none.
    static std::unique_ptr<Window> Open(World& world, const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes every platform event since the last call and queues what it means for the next
    // frame; call once before each World::Frame.
    void PumpEvents();
    // Shows the frame the last World::Frame drew.
    void Present();
    // Sleeps until a platform event arrives or `milliseconds` pass (idling while paused).
    void WaitForEvents(int milliseconds);
    // The time from the last Present until now is not a frame's (work between frames).
    void RestartFrameClock();

    // The window was closed or the system asked the application to end.
    bool CloseRequested() const;
    // Out of focus or minimised (with pauseOnFocusLoss): frames should not advance.
    bool Paused() const;

    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const;
    void SetFpsOverlay(bool visible);
    bool FpsOverlayVisible() const;
    // Real seconds between the last two Presents.
    double LastFrameSeconds() const;

    // The drawing area in pixels (may exceed the window size on high-density screens).
    Vector2 DrawableSize() const;
    // The first connected game controller, as of the last PumpEvents.
    const GamepadState& Gamepad() const;
    // Shows every input event the window hands to the game to `tap` first (recordings).
    void SetInputTap(InputTap tap);
    // The graphics device in one line ("OpenGL 3.3 (llvmpipe ...)").
    std::string Description() const;

private:
    struct State;
    explicit Window(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace engine
