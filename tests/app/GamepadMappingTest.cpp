#include "app/GamepadMapping.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "packages/touchinput/VirtualInput.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using engine::GamepadAxis;
using engine::GamepadButton;

struct PadWorld {
    engine::World world;
    engine::Input* input = &world.AddSystem(std::make_unique<engine::Input>());
    touchinput::VirtualInput* axes = &world.AddSystem(std::make_unique<touchinput::VirtualInput>(input));
    GamepadMapping pad{world};

    void Frame(const engine::GamepadState& state) {
        pad.Apply(state, 0.1f);
        world.Frame(0.1f);
    }
};

engine::GamepadState Pad() {
    engine::GamepadState s;
    s.connected = true;
    return s;
}

TEST(GamepadMappingTest, SticksDriveTheVirtualAxesAndTurnTheCameraAsTheMouse) {
    PadWorld w;
    auto s = Pad();
    s.axes[static_cast<std::size_t>(GamepadAxis::LeftY)] = 1.0f;
    s.axes[static_cast<std::size_t>(GamepadAxis::RightX)] = -0.5f;
    w.Frame(s);
    EXPECT_FLOAT_EQ(1.0f, w.axes->GetAxisRaw("Vertical"));
    // Half tilt for 0.1 s: 30 pixels left, as mouse movement.
    EXPECT_FLOAT_EQ(-0.5f * GamepadMapping::TurnPixelsPerSecond * 0.1f * w.input->mouseSensitivity,
                    w.input->GetAxis("Mouse X"));
    EXPECT_FLOAT_EQ(0.0f, w.axes->GetAxisRaw("Mouse X")) << "the right stick is not a virtual axis";
}

TEST(GamepadMappingTest, ButtonsHoldVirtualButtonsAndBackIsEscapeUntilUnplugged) {
    PadWorld w;
    auto s = Pad();
    s.buttons[static_cast<std::size_t>(GamepadButton::South)] = true;
    s.buttons[static_cast<std::size_t>(GamepadButton::Back)] = true;
    w.Frame(s);
    EXPECT_TRUE(w.axes->GetButtonDown("Jump"));
    EXPECT_TRUE(w.input->GetKeyDown("escape"));
    w.Frame(s);
    EXPECT_TRUE(w.axes->GetButton("Jump"));
    EXPECT_FALSE(w.input->GetKeyDown("escape")) << "held, not pressed again";
    w.Frame(engine::GamepadState{}); // unplugged
    EXPECT_FALSE(w.axes->GetButton("Jump"));
    EXPECT_FALSE(w.input->GetKey("escape"));
}

TEST(GamepadMappingTest, AClickWithoutAnyWidgetShowingDoesNothing) {
    PadWorld w;
    auto s = Pad();
    s.buttons[static_cast<std::size_t>(GamepadButton::Start)] = true;
    w.Frame(s);
    EXPECT_EQ("", w.pad.LastClicked());
}

} // namespace
} // namespace app
