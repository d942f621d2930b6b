/*
 * Feeds made-up gamepad states through the mapping and checks what the rest of the game would then
 * read: virtual axes and buttons, mouse movement, keys and clicks. Each step goes through
 * PadWorld::Frame, which applies the pad first and then runs one world frame of 0.1 s. Presses are
 * edges between two frames, so a test that needs a fresh press must send a frame with the button
 * up before it.
 */
#include "app/GamepadMapping.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "packages/touchinput/VirtualInput.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using engine::GamepadAxis;
using engine::GamepadButton;

// The order of the members matters, since they are built from top to bottom: the virtual input
// needs the Input system's pointer, and the mapping needs the world.
struct PadWorld {
    engine::World world;
    engine::Input* input = &world.AddSystem(std::make_unique<engine::Input>());
    touchinput::VirtualInput* axes = &world.AddSystem(std::make_unique<touchinput::VirtualInput>(input));
    GamepadMapping pad{world};

    void Frame(const engine::GamepadState& state) {
        // Applied before the world's frame, with the same time step, so that the systems see this
        // state within the frame it belongs to.
        pad.Apply(state, 0.1f);
        world.Frame(0.1f);
    }
};

engine::GamepadState Pad() {
    engine::GamepadState s;
    // Set by hand, because a default GamepadState stands for an unplugged pad, as the unplugging
    // test uses it.
    s.connected = true;
    return s;
}

TEST(GamepadMappingTest, SticksDriveTheVirtualAxesAndTurnTheCameraAsTheMouse) {
    PadWorld w;
    auto s = Pad();
    s.axes[static_cast<std::size_t>(GamepadAxis::LeftY)] = 1.0f;
    s.axes[static_cast<std::size_t>(GamepadAxis::RightX)] = -0.5f;
    w.Frame(s);
    // The stick's tilt arrives unchanged, so a full push of LeftY reads as 1 on the raw axis.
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
    // The same state again: the button is still held, but the key's down edge must be over.
    w.Frame(s);
    EXPECT_TRUE(w.axes->GetButton("Jump"));
    EXPECT_FALSE(w.input->GetKeyDown("escape")) << "held, not pressed again";
    // Nothing reports a release when a pad is pulled out, so the mapping itself has to let go of
    // the buttons and keys it held.
    w.Frame(engine::GamepadState{}); // unplugged
    EXPECT_FALSE(w.axes->GetButton("Jump"));
    EXPECT_FALSE(w.input->GetKey("escape"));
}

TEST(GamepadMappingTest, EachButtonIsOneKeyboardActionAndEveryActionHasOne) {
    struct Case {
        GamepadButton button;
        const char* action; // the virtual button its key holds too
    };
    const Case cases[] = {
        {GamepadButton::South, "Jump"},         {GamepadButton::East, "Fire2"},
        {GamepadButton::West, "Fire3"},         {GamepadButton::North, "Transform"},
        {GamepadButton::LeftShoulder, "Punch"}, {GamepadButton::RightShoulder, "Kick"},
        {GamepadButton::RightStick, "Power"},   {GamepadButton::DpadUp, "Tow"},
    };
    // The action names come from the virtual input's own table, so an action added there without a
    // button in the cases above shows up in the final comparison.
    PadWorld w;
    std::vector<std::string> actions;
    for (const auto& k : w.axes->buttonKeys)
        actions.push_back(k.name);
    for (const Case& c : cases) {
        // A frame with all buttons up releases the button of the previous case, so the next press
        // is a new one and stands alone.
        w.Frame(Pad());
        auto s = Pad();
        s.buttons[static_cast<std::size_t>(c.button)] = true;
        w.Frame(s);
        for (const std::string& action : actions)
            EXPECT_EQ(action == c.action, w.axes->GetButtonDown(action))
                << ToString(c.button) << " / " << action;
        // Done after the inner loop, since erasing inside it would invalidate the iterators. What
        // remains after the last case is the set of actions no button covers.
        std::erase(actions, std::string(c.action));
    }
    // Return's "Submit" is the one action left: Start answers the panels by clicking them.
    EXPECT_EQ((std::vector<std::string>{"Submit"}), actions);
}

TEST(GamepadMappingTest, StartPressesNoVirtualButtonSoOnePressClicksOnce) {
    // Start clicks the instruction panel's OK itself; were it "Submit" too, the panel's
    // Return binding would click the same button a second time in the same press.
    PadWorld w;
    auto s = Pad();
    s.buttons[static_cast<std::size_t>(GamepadButton::Start)] = true;
    w.Frame(s);
    for (const auto& k : w.axes->buttonKeys)
        EXPECT_FALSE(w.axes->GetButton(k.name)) << k.name;
    // The press is recorded as a click instead. The check must stop the test here, because front()
    // on an empty list is undefined.
    ASSERT_FALSE(w.pad.clicks.empty());
    EXPECT_EQ(GamepadButton::Start, w.pad.clicks.front().button);
}

TEST(GamepadMappingTest, AClickWithoutAnyWidgetShowingDoesNothing) {
    // This world has no objects, so the click that Start asks for finds no target.
    PadWorld w;
    auto s = Pad();
    s.buttons[static_cast<std::size_t>(GamepadButton::Start)] = true;
    w.Frame(s);
    EXPECT_EQ("", w.pad.LastClicked());
}

} // namespace
} // namespace app
