/*
 * Names the pad's inputs, supplies default bindings and merges the pad's state into one value per
 * bound name. ApplyGamepad uses the same scheme for axes and buttons: skip a name already handled,
 * combine the bindings that share it, then call the setter once.
 */
#include "engine/window/GamepadBindings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

std::string_view ToString(GamepadButton button) {
    // The order must match the enum, whose value is the index; there is no range check.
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

// Triggers, stick presses and the dpad are left unbound.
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
    // Each name is set once, at its first binding; the lists are a dozen long, so scanning them
    // again costs less than the maps a frame would otherwise build.
    const auto axisValue = [&](const GamepadBindings::AxisBinding& a) {
        // The clamp comes after the scale: 0.8 with scale 2 gives 1.6 and is handed on as 1.
        return pad.connected ? std::clamp(pad.Axis(a.axis) * a.scale, -1.0f, 1.0f) : 0.0f;
    };
    // An empty setter skips its half, as calling an empty std::function would throw.
    if (setAxis)
        for (auto it = bindings.axes.begin(); it != bindings.axes.end(); ++it) {
            const auto same = [&](const GamepadBindings::AxisBinding& o) {
                return o.name == it->name;
            };
            // Looks only at the bindings before this one; a match means the name has already been
            // set.
            if (std::any_of(bindings.axes.begin(), it, same))
                continue;
            float value = 0.0f;
            // Values 0.3 and -0.7 give -0.7, sign kept. The comparison is strict, so on a tie such
            // as 0.5 and -0.5 the earlier binding wins.
            for (auto o = it; o != bindings.axes.end(); ++o)
                if (same(*o) && std::abs(axisValue(*o)) > std::abs(value))
                    value = axisValue(*o);
            setAxis(it->name, value);
        }
    if (setButton)
        for (auto it = bindings.buttons.begin(); it != bindings.buttons.end(); ++it) {
            const auto same = [&](const GamepadBindings::ButtonBinding& o) {
                return o.name == it->name;
            };
            if (std::any_of(bindings.buttons.begin(), it, same))
                continue;
            // The search can start at this binding because the test above ruled out earlier ones.
            // A disconnected pad gives false, which releases the name.
            const bool held = pad.connected && std::any_of(it, bindings.buttons.end(), [&](const auto& o) {
                                  return same(o) && pad.Button(o.button);
                              });
            setButton(it->name, held);
        }
}

} // namespace engine
