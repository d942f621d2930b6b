#pragma once

#include "engine/core/System.h"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Input;
}

namespace touchinput {

// Settings of one virtual axis: how fast the smoothed value follows the raw one.
struct AxisSettings {
    float sensitivity = 3.0f; // units per second towards a non-zero raw value
    float gravity = 3.0f;     // units per second back towards 0
    bool snap = true;         // jump to 0 when the raw value reverses
};

// A keyboard binding: while `key` is held, the axis reads `value` (or the button is held).
struct KeyBinding {
    std::string key;
    std::string name;
    float value = 1.0f;
};

// Virtual axes and buttons read by name ("Horizontal", "Vertical", "Jump", "Fire3", ...),
// fed by on-screen controls, the keyboard and the scenario runner. Several sources may
// hold a name at once: axes take the source furthest from 0, buttons are held while any
// source holds them. Values change in the input phase of the frame. While a modal panel
// is shown (engine/ui ModalPanel) every axis reads 0; buttons still read as held, and
// their VirtualButtonEvents decide whether a press reaches what lies behind the panel.
class VirtualInput : public engine::System {
public:
    // `keys` may be null (no keyboard, as on a phone).
    explicit VirtualInput(const engine::Input* keys = nullptr);

    // Feeding, by a source name ("joystick", "keyboard", "script", ...).
    void SetAxis(std::string_view source, std::string_view axis, float value); // clamped to [-1, 1]
    void SetButton(std::string_view source, std::string_view button, bool held);
    void ReleaseAll(std::string_view source);

    // Reading.
    float GetAxisRaw(std::string_view axis) const;
    float GetAxis(std::string_view axis) const; // smoothed
    bool GetButton(std::string_view button) const;
    bool GetButtonDown(std::string_view button) const; // went down this frame
    bool GetButtonUp(std::string_view button) const;   // went up this frame

    void SetAxisSettings(std::string_view axis, AxisSettings settings);
    std::vector<KeyBinding> axisKeys;   // keyboard to axes (WASD and arrows by default)
    std::vector<KeyBinding> buttonKeys; // keyboard to buttons

    void OnInput(engine::World& world) override;
    engine::ProfileSection Section() const override { return engine::ProfileSection::Input; }

private:
    struct Axis {
        AxisSettings settings;
        std::map<std::string, float, std::less<>> sources;
        float raw = 0.0f;
        float smoothed = 0.0f;
    };
    struct Button {
        std::map<std::string, bool, std::less<>> sources;
        bool held = false;
        bool down = false;
        bool up = false;
    };

    Axis& AxisNamed(std::string_view name);
    Button& ButtonNamed(std::string_view name);
    void ReadKeyboard();

    const engine::Input* keys_;
    // Ordered with transparent keys: a lookup by name allocates nothing.
    std::map<std::string, Axis, std::less<>> axes_;
    std::map<std::string, Button, std::less<>> buttons_;
};

} // namespace touchinput
