/*
 * Merges key bindings and named sources into virtual axes and buttons. The setters only store a
 * value for each source; OnInput then reads the keys, combines the sources and updates the state
 * the getters return, so a value set after it shows up at its next run. A source's value stays
 * until it is set again or released, so whoever sets one must also clear it.
 */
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

namespace {

// The entry for `key`, made on first use only: later frames find it without allocating.
template <class Map> typename Map::mapped_type& Entry(Map& map, std::string_view key) {
    auto it = map.find(key);
    if (it == map.end())
        it = map.emplace(std::string(key), typename Map::mapped_type{}).first;
    return it->second;
}

template <class Map> void EraseKey(Map& map, std::string_view key) {
    if (auto it = map.find(key); it != map.end())
        map.erase(it);
}

} // namespace

VirtualInput::Axis& VirtualInput::AxisNamed(std::string_view name) {
    return Entry(axes_, name);
}
VirtualInput::Button& VirtualInput::ButtonNamed(std::string_view name) {
    return Entry(buttons_, name);
}

void VirtualInput::SetAxis(std::string_view source, std::string_view axis, float value) {
    Entry(AxisNamed(axis).sources, source) = std::clamp(value, -1.0f, 1.0f);
}

void VirtualInput::SetButton(std::string_view source, std::string_view button, bool held) {
    Entry(ButtonNamed(button).sources, source) = held;
}

// Drops the source's entries but keeps the axes and buttons themselves with their settings. A
// button that no other source holds then reports its release at the next OnInput.
void VirtualInput::ReleaseAll(std::string_view source) {
    for (auto& [name, axis] : axes_)
        EraseKey(axis.sources, source);
    for (auto& [name, button] : buttons_)
        EraseKey(button.sources, source);
}

void VirtualInput::SetAxisSettings(std::string_view axis, AxisSettings settings) {
    AxisNamed(axis).settings = settings;
}

// An axis that was never set reads as zero, and asking for it creates no entry.
float VirtualInput::GetAxisRaw(std::string_view axis) const {
    auto it = axes_.find(axis);
    return it == axes_.end() ? 0.0f : it->second.raw;
}

float VirtualInput::GetAxis(std::string_view axis) const {
    auto it = axes_.find(axis);
    return it == axes_.end() ? 0.0f : it->second.smoothed;
}

bool VirtualInput::GetButton(std::string_view button) const {
    auto it = buttons_.find(button);
    return it != buttons_.end() && it->second.held;
}

bool VirtualInput::GetButtonDown(std::string_view button) const {
    auto it = buttons_.find(button);
    return it != buttons_.end() && it->second.down;
}

bool VirtualInput::GetButtonUp(std::string_view button) const {
    auto it = buttons_.find(button);
    return it != buttons_.end() && it->second.up;
}

void VirtualInput::ReadKeyboard() {
    if (!keys_)
        return;
    // Each name once, at its first binding, from all of its keys: a handful of bindings, so
    // the scan beats building maps every frame.
    auto firstOf = [](const std::vector<KeyBinding>& bindings, std::size_t i) {
        for (std::size_t j = 0; j < i; ++j)
            if (bindings[j].name == bindings[i].name)
                return false;
        return true;
    };
    for (std::size_t i = 0; i < axisKeys.size(); ++i) {
        if (!firstOf(axisKeys, i))
            continue;
        float v = 0.0f;
        // Starting at i is enough, as firstOf has ruled out earlier entries with this name. The
        // clamp follows each key: with a and left both held the sum stays at -1, and d then brings
        // it to 0.
        for (std::size_t j = i; j < axisKeys.size(); ++j)
            if (axisKeys[j].name == axisKeys[i].name && keys_->GetKey(axisKeys[j].key))
                v = std::clamp(v + axisKeys[j].value, -1.0f, 1.0f);
        // Zero is stored too, which is how letting go of a key clears its axis.
        SetAxis(KeyboardSource, axisKeys[i].name, v);
    }
    for (std::size_t i = 0; i < buttonKeys.size(); ++i) {
        if (!firstOf(buttonKeys, i))
            continue;
        bool held = false;
        for (std::size_t j = i; j < buttonKeys.size() && !held; ++j)
            held = buttonKeys[j].name == buttonKeys[i].name && keys_->GetKey(buttonKeys[j].key);
        SetButton(KeyboardSource, buttonKeys[i].name, held);
    }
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
        // The strongest source wins; sources are not added up. A stick at 0.3 against a key at -1
        // gives -1, and between equal strengths the first one visited stands.
        for (const auto& [source, value] : axis.sources)
            if (!behindPanel && std::fabs(value) > std::fabs(raw))
                raw = value;
        axis.raw = raw;
        float& s = axis.smoothed;
        if (behindPanel) {
            // Dropped to zero at once instead of eased back, so no leftover motion outlasts the
            // panel's appearance.
            s = 0.0f;
        } else if (raw != 0.0f) {
            // With snap, a reversal starts from zero instead of unwinding the old deflection: at
            // 0.8 with raw -1, the value drops to 0 and takes its first step from there.
            if (axis.settings.snap && s * raw < 0.0f)
                s = 0.0f;
            const float step = axis.settings.sensitivity * dt;
            // Moves toward raw by at most one step without overshooting: from 0.8 toward 1, a step
            // of 0.3 ends at 1, not 1.1.
            s = raw > s ? std::min(raw, s + step) : std::max(raw, s - step);
        } else {
            const float step = axis.settings.gravity * dt;
            // With no input the value falls back by gravity and stops at zero from either side.
            s = s > 0.0f ? std::max(0.0f, s - step) : std::min(0.0f, s + step);
        }
    }
    // Buttons are merged even while a panel is up; VirtualButtonEvent does its own check for
    // presses, and releases still get through.
    for (auto& [name, button] : buttons_) {
        const bool held = std::any_of(button.sources.begin(), button.sources.end(),
                                      [](const auto& entry) { return entry.second; });
        // Both edges compare with the held state of the previous run, so held must be overwritten
        // last. If one source lets go while another still holds, there is no edge.
        button.down = held && !button.held;
        button.up = !held && button.held;
        button.held = held;
    }
}

} // namespace touchinput
