#include "app/GamepadMapping.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "packages/touchinput/VirtualInput.h"

#include <algorithm>

namespace app {

using engine::GamepadAxis;
using engine::GamepadButton;

GamepadMapping::GamepadMapping(engine::World& world) : world_(world) {
    bindings = engine::GamepadBindings::Defaults();
    // The camera reads the mouse, not virtual axes: the right stick goes there instead.
    std::erase_if(bindings.axes, [](const engine::GamepadBindings::AxisBinding& a) {
        return a.axis == GamepadAxis::RightX || a.axis == GamepadAxis::RightY;
    });
    // Every action a keyboard player has, each on one button and through the same virtual
    // button as its key, so the scene's controls answer a press exactly once (and not from
    // behind a panel). Start is not "Submit": it clicks the panels' buttons itself below,
    // and one press must not answer the instruction panel twice.
    bindings.buttons = {{GamepadButton::South, "Jump"},         {GamepadButton::East, "Fire2"},
                        {GamepadButton::West, "Fire3"},         {GamepadButton::North, "Transform"},
                        {GamepadButton::LeftShoulder, "Punch"}, {GamepadButton::RightShoulder, "Kick"},
                        {GamepadButton::RightStick, "Power"},   {GamepadButton::DpadUp, "Tow"},
                        {GamepadButton::Back, "Cancel"}};
    // Start goes through the front end and answers the gameplay panels: the splash, the
    // consent prompt, play, select, then the level's instruction and result
    // panels; in play it pauses and, paused, resumes.
    clicks = {
        {GamepadButton::Start,
         {"TapToPlay", "AcceptButton", "InstructionOkButton", "ResumeButton", "ScoreUploadOkButton",
          "NextButton", "NotEnoughOkButton", "SelectButton", "PlayButton", "PauseButton"}},
        {GamepadButton::DpadLeft, {"LeftButton"}},
        {GamepadButton::DpadRight, {"RightButton"}},
    };
    keys = {{GamepadButton::Back, "escape"}};
}

bool GamepadMapping::Pressed(const engine::GamepadState& pad, GamepadButton button) const {
    return pad.connected && pad.Button(button) && !(last_.connected && last_.Button(button));
}

void GamepadMapping::Click(const PadClick& click) {
    auto* ui = world_.GetSystem<engine::UiSystem>();
    if (!ui)
        return;
    for (const std::string& name : click.widgets) {
        engine::GameObject* target = world_.Find(name);
        std::string whyNot;
        if (target && ui->Click(*target, whyNot, PadPointer)) {
            lastClicked_ = name;
            return;
        }
    }
}

void GamepadMapping::Apply(const engine::GamepadState& pad, float seconds) {
    lastClicked_.clear();
    if (auto* virtualInput = world_.GetSystem<touchinput::VirtualInput>())
        engine::ApplyGamepad(
            pad, bindings,
            [virtualInput](std::string_view axis, float value) {
                virtualInput->SetAxis(Source, axis, value);
            },
            [virtualInput](std::string_view button, bool held) {
                virtualInput->SetButton(Source, button, held);
            });
    auto* input = world_.GetSystem<engine::Input>();
    if (input && pad.connected) {
        const float step = TurnPixelsPerSecond * std::clamp(seconds, 0.0f, 0.1f);
        const float x = pad.Axis(GamepadAxis::RightX), y = pad.Axis(GamepadAxis::RightY);
        if (x != 0.0f || y != 0.0f)
            input->QueueMouseMove({x * step, y * step});
    }
    for (const PadKey& k : keys) {
        const bool held = pad.connected && pad.Button(k.button);
        const bool was = last_.connected && last_.Button(k.button);
        if (input && held != was)
            input->QueueKey(k.key, held);
    }
    for (const PadClick& c : clicks)
        if (Pressed(pad, c.button))
            Click(c);
    last_ = pad;
}

} // namespace app
