#include "engine/window/GamepadBindings.h"

#include <algorithm>
#include <array>
#include <map>

namespace engine {

std::string_view ToString(GamepadButton button) {
    static constexpr std::array<std::string_view, GamepadButtonCount> Names{
        "south",          "east",       "west",        "north",   "back",      "start",     "left shoulder",
        "right shoulder", "left stick", "right stick", "dpad up", "dpad down", "dpad left", "dpad right"};
    return Names[static_cast<std::size_t>(button)];
}

std::string_view ToString(GamepadAxis axis) {
    static constexpr std::array<std::string_view, GamepadAxisCount> Names{
        "left x", "left y", "right x", "right y", "left trigger", "right trigger"};
    return Names[static_cast<std::size_t>(axis)];
}

GamepadBindings GamepadBindings::Defaults() {
    GamepadBindings b;
    b.axes = {{GamepadAxis::LeftX, "Horizontal", 1.0f},
              {GamepadAxis::LeftY, "Vertical", 1.0f},
              {GamepadAxis::RightX, "Mouse X", 1.0f},
              {GamepadAxis::RightY, "Mouse Y", 1.0f}};
    b.buttons = {{GamepadButton::South, "Jump"},
                 {GamepadButton::West, "Fire3"},
                 {GamepadButton::East, "Fire2"},
                 {GamepadButton::North, "Fire1"},
                 {GamepadButton::Start, "Submit"},
                 {GamepadButton::Back, "Cancel"},
                 {GamepadButton::LeftShoulder, "Left Shoulder"},
                 {GamepadButton::RightShoulder, "Right Shoulder"}};
    return b;
}

void ApplyGamepad(const GamepadState& pad, const GamepadBindings& bindings, const AxisSetter& setAxis,
                  const ButtonSetter& setButton) {
    // Several bindings may feed one name: the value furthest from 0 and any held button win.
    std::map<std::string, float, std::less<>> axes;
    for (const auto& a : bindings.axes) {
        const float v = pad.connected ? std::clamp(pad.Axis(a.axis) * a.scale, -1.0f, 1.0f) : 0.0f;
        auto [it, added] = axes.emplace(a.name, v);
        if (!added && std::abs(v) > std::abs(it->second))
            it->second = v;
    }
    std::map<std::string, bool, std::less<>> buttons;
    for (const auto& b : bindings.buttons)
        buttons[b.name] = buttons[b.name] || (pad.connected && pad.Button(b.button));
    if (setAxis)
        for (const auto& [name, value] : axes)
            setAxis(name, value);
    if (setButton)
        for (const auto& [name, held] : buttons)
            setButton(name, held);
}

} // namespace engine
