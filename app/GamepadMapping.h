#pragma once

#include "engine/window/GamepadBindings.h"
#include "engine/window/GamepadState.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
}

namespace app {

// A controller button that stands for a finger on the scenes' on-screen buttons: on its
// press, the first of `widgets` that is showing and takes clicks is clicked.
struct PadClick {
    engine::GamepadButton button;
    std::vector<std::string> widgets; // object names, most specific first
};

// A controller button that stands for a key (the game's back key).
struct PadKey {
    engine::GamepadButton button;
    std::string key;
};

// What a game controller does in the game. The left stick and the face buttons feed the
// virtual input as the on-screen controls do; the right stick turns the camera the way
// the mouse does (as mouse movement, so the camera needs no controller code); Start, Y and
// the d-pad press the scenes' own buttons, so menus and panels can be played without a
// pointer.
class GamepadMapping {
public:
    // Virtual-input source name the controller holds its axes and buttons under.
    static constexpr const char* Source = "gamepad";
    // Pointer id of the controller's clicks: apart from the mouse (0) and the fingers.
    static constexpr int PadPointer = 40;
    // Mouse pixels a second that a right stick pushed all the way stands for.
    static constexpr float TurnPixelsPerSecond = 600.0f;

    // The defaults below; `world` must outlive the mapping.
    explicit GamepadMapping(engine::World& world);

    engine::GamepadBindings bindings; // sticks and buttons to virtual axes and buttons
    std::vector<PadClick> clicks;
    std::vector<PadKey> keys;

    // Hands `pad` to the game; call once a frame before World::Frame with the real seconds
    // since the last frame. Presses act on the button going down; a disconnected pad lets
    // go of everything.
    void Apply(const engine::GamepadState& pad, float seconds);

    // The object clicked by the last Apply, or "" (for tests and logs).
    const std::string& LastClicked() const { return lastClicked_; }

private:
    bool Pressed(const engine::GamepadState& pad, engine::GamepadButton button) const;
    void Click(const PadClick& click);

    engine::World& world_;
    engine::GamepadState last_;
    std::string lastClicked_;
};

} // namespace app
