#pragma once

#include "engine/window/GamepadState.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the controller feeds, by the names a virtual-input layer reads them by. The engine
// does not know that layer: the application hands ApplyGamepad its own setters.
struct GamepadBindings {
    struct AxisBinding {
        GamepadAxis axis;
        std::string name;
        float scale = 1.0f; // multiplies the stick value
    };
    struct ButtonBinding {
        GamepadButton button;
        std::string name;
    };
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;

    // Left stick "Horizontal"/"Vertical", right stick "Mouse X"/"Mouse Y", south "Jump",
    // west "Fire3", east "Fire2", north "Fire1", start "Submit", back "Cancel", shoulders
    // "Left Shoulder"/"Right Shoulder".
    static GamepadBindings Defaults();
};

using AxisSetter = std::function<void(std::string_view name, float value)>;
using ButtonSetter = std::function<void(std::string_view name, bool held)>;

// Hands every bound axis and button of `pad` to the setters (zeros and releases when the
// pad is disconnected, so nothing stays held). Call once per frame.
void ApplyGamepad(const GamepadState& pad, const GamepadBindings& bindings, const AxisSetter& setAxis,
                  const ButtonSetter& setButton);

} // namespace engine
