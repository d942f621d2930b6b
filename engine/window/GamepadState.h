#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace engine {

// Sticks and triggers of a game controller, in the controller's standard layout.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
// Buttons by position: South is A on most pads, East B, West X, North Y.
enum class GamepadButton {
    South,
    East,
    West,
    North,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};

inline constexpr std::size_t GamepadAxisCount = 6;
inline constexpr std::size_t GamepadButtonCount = 14;

// The first connected controller as the window last saw it (raw: a package decides what
// the sticks mean). Sticks run -1..1 with +x right and +y up (pushed away from the player),
// after a small dead zone; triggers 0..1.
struct GamepadState {
    bool connected = false;
    std::array<float, GamepadAxisCount> axes{};
    std::array<bool, GamepadButtonCount> buttons{};

    float Axis(GamepadAxis a) const { return axes[static_cast<std::size_t>(a)]; }
    bool Button(GamepadButton b) const { return buttons[static_cast<std::size_t>(b)]; }
};

// "south", "east", ..., "dpad right": names for bindings and logs.
std::string_view ToString(GamepadButton button);
std::string_view ToString(GamepadAxis axis);

} // namespace engine
