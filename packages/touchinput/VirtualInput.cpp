#include "packages/touchinput/VirtualInput.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace touchinput {

namespace {
constexpr const char* KeyboardSource = "keyboard";
}

VirtualInput::VirtualInput(const engine::Input* keys) : keys_(keys) {
    axisKeys = {{"a", "Horizontal", -1.0f},    {"left", "Horizontal", -1.0f}, {"d", "Horizontal", 1.0f},
                {"right", "Horizontal", 1.0f}, {"s", "Vertical", -1.0f},      {"down", "Vertical", -1.0f},
                {"w", "Vertical", 1.0f},       {"up", "Vertical", 1.0f}};
    buttonKeys = {{"space", "Jump", 1.0f}, {"left shift", "Fire3", 1.0f}, {"t", "Transform", 1.0f},
                  {"j", "Punch", 1.0f},    {"k", "Kick", 1.0f},           {"return", "Submit", 1.0f},
                  {"g", "Tow", 1.0f},      {"f", "Fire2", 1.0f},          {"l", "Power", 1.0f}};
}

VirtualInput::Axis& VirtualInput::AxisNamed(std::string_view name) {
    return axes_[std::string(name)];
}
VirtualInput::Button& VirtualInput::ButtonNamed(std::string_view name) {
    return buttons_[std::string(name)];
}

void VirtualInput::SetAxis(std::string_view source, std::string_view axis, float value) {
    AxisNamed(axis).sources[std::string(source)] = std::clamp(value, -1.0f, 1.0f);
}

void VirtualInput::SetButton(std::string_view source, std::string_view button, bool held) {
    ButtonNamed(button).sources[std::string(source)] = held;
}

void VirtualInput::ReleaseAll(std::string_view source) {
    const std::string key(source);
    for (auto& [name, axis] : axes_)
        axis.sources.erase(key);
    for (auto& [name, button] : buttons_)
        button.sources.erase(key);
}

void VirtualInput::SetAxisSettings(std::string_view axis, AxisSettings settings) {
    AxisNamed(axis).settings = settings;
}

float VirtualInput::GetAxisRaw(std::string_view axis) const {
    auto it = axes_.find(std::string(axis));
    return it == axes_.end() ? 0.0f : it->second.raw;
}

float VirtualInput::GetAxis(std::string_view axis) const {
    auto it = axes_.find(std::string(axis));
    return it == axes_.end() ? 0.0f : it->second.smoothed;
}

bool VirtualInput::GetButton(std::string_view button) const {
    auto it = buttons_.find(std::string(button));
    return it != buttons_.end() && it->second.held;
}

bool VirtualInput::GetButtonDown(std::string_view button) const {
    auto it = buttons_.find(std::string(button));
    return it != buttons_.end() && it->second.down;
}

bool VirtualInput::GetButtonUp(std::string_view button) const {
    auto it = buttons_.find(std::string(button));
    return it != buttons_.end() && it->second.up;
}

void VirtualInput::ReadKeyboard() {
    if (!keys_)
        return;
    std::unordered_map<std::string, float> axisValues;
    for (const auto& b : axisKeys) {
        float& v = axisValues[b.name];
        if (keys_->GetKey(b.key))
            v = std::clamp(v + b.value, -1.0f, 1.0f);
    }
    for (const auto& [name, value] : axisValues)
        SetAxis(KeyboardSource, name, value);
    std::unordered_map<std::string, bool> buttonValues;
    for (const auto& b : buttonKeys)
        buttonValues[b.name] = buttonValues[b.name] || keys_->GetKey(b.key);
    for (const auto& [name, held] : buttonValues)
        SetButton(KeyboardSource, name, held);
}

void VirtualInput::OnInput(engine::World& world) {
    ReadKeyboard();
    // Real time: the controls keep answering while the game is paused.
    const float dt = world.Time().unscaledDeltaTime;
    // The sticks and their keys drive the player's forms, which stand still while a modal
    // panel (instruction, pause, result) is up.
    const auto* ui = world.GetSystem<engine::UiSystem>();
    const bool behindPanel = ui && ui->ModalShown();
    for (auto& [name, axis] : axes_) {
        float raw = 0.0f;
        for (const auto& [source, value] : axis.sources)
            if (!behindPanel && std::fabs(value) > std::fabs(raw))
                raw = value;
        axis.raw = raw;
        float& s = axis.smoothed;
        if (behindPanel) {
            s = 0.0f;
        } else if (raw != 0.0f) {
            if (axis.settings.snap && s * raw < 0.0f)
                s = 0.0f;
            const float step = axis.settings.sensitivity * dt;
            s = raw > s ? std::min(raw, s + step) : std::max(raw, s - step);
        } else {
            const float step = axis.settings.gravity * dt;
            s = s > 0.0f ? std::max(0.0f, s - step) : std::min(0.0f, s + step);
        }
    }
    for (auto& [name, button] : buttons_) {
        const bool held = std::any_of(button.sources.begin(), button.sources.end(),
                                      [](const auto& entry) { return entry.second; });
        button.down = held && !button.held;
        button.up = !held && button.held;
        button.held = held;
    }
}

} // namespace touchinput
