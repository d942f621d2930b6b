/*
 * Checks the small parts around a window without needing a real display: key codes turned into
 * input names, a gamepad's state into named axes and buttons, frame times into a rate, and that
 * rate into an overlay's draw items. The gamepad tests pass in callbacks that record or count what
 * ApplyGamepad hands out, so no input system is needed. The last two tests ask for a window where
 * none can be made and expect null with a reason; both depend on the process-wide SDL_VIDEODRIVER
 * variable.
 */
#include "engine/core/World.h"
#include "engine/platform/AllocationCounter.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/window/FpsOverlay.h"
#include "engine/window/FrameRateCounter.h"
#include "engine/window/GamepadBindings.h"
#include "engine/window/KeyNames.h"
#include "engine/window/Window.h"
#include "tests/engine/window/DisplayScene.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

namespace engine {
namespace {

TEST(KeyNames, AreTheNamesInputKnowsKeysBy) {
    const std::vector<std::pair<SDL_Keycode, std::string>> cases = {
        {SDLK_w, "w"},
        {SDLK_a, "a"},
        {SDLK_1, "1"},
        {SDLK_SPACE, "space"},
        {SDLK_ESCAPE, "escape"},
        {SDLK_AC_BACK, "escape"}, // the phone's back button
        {SDLK_LSHIFT, "left shift"},
        {SDLK_RCTRL, "right ctrl"},
        {SDLK_RETURN, "return"},
        {SDLK_LEFT, "left"},
        {SDLK_RIGHT, "right"},
        {SDLK_UP, "up"},
        {SDLK_DOWN, "down"},
        {SDLK_F1, "f1"},
        {SDLK_F12, "f12"},
        {SDLK_KP_5, "[5]"},
        {SDLK_KP_ENTER, "enter"},
        {SDLK_COMMA, ","},
        {SDLK_UNKNOWN, ""},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(KeyName(code), name) << code;
}

TEST(GamepadBindings, DefaultsFeedTheVirtualAxesAndButtons) {
    GamepadState pad;
    pad.connected = true;
    pad.axes[static_cast<std::size_t>(GamepadAxis::LeftX)] = 0.5f;
    pad.axes[static_cast<std::size_t>(GamepadAxis::LeftY)] = -1.0f;
    pad.axes[static_cast<std::size_t>(GamepadAxis::RightX)] = 0.25f;
    pad.buttons[static_cast<std::size_t>(GamepadButton::South)] = true;
    pad.buttons[static_cast<std::size_t>(GamepadButton::West)] = true;

    std::map<std::string, float> axes;
    std::map<std::string, bool> buttons;
    auto setAxis = [&](std::string_view name, float v) {
        axes[std::string(name)] = v;
    };
    auto setButton = [&](std::string_view name, bool held) {
        buttons[std::string(name)] = held;
    };
    ApplyGamepad(pad, GamepadBindings::Defaults(), setAxis, setButton);
    EXPECT_EQ(axes["Horizontal"], 0.5f);
    EXPECT_EQ(axes["Vertical"], -1.0f);
    EXPECT_EQ(axes["Mouse X"], 0.25f);
    EXPECT_EQ(axes["Mouse Y"], 0.0f);
    EXPECT_TRUE(buttons["Jump"]);
    EXPECT_TRUE(buttons["Fire3"]);
    EXPECT_FALSE(buttons["Fire1"]);

    // The maps keep their values from the first call, so the setters must be called again with 0
    // and false. Were an unplugged pad just skipped, Horizontal would stay at 0.5 and Jump would
    // stay held.
    pad.connected = false; // unplugged: everything lets go
    ApplyGamepad(pad, GamepadBindings::Defaults(), setAxis, setButton);
    EXPECT_EQ(axes["Horizontal"], 0.0f);
    EXPECT_FALSE(buttons["Jump"]);
}

TEST(GamepadBindings, SeveralInputsOnOneNameTakeTheStrongest) {
    GamepadBindings b;
    b.axes = {{GamepadAxis::LeftX, "Steer", 1.0f}, {GamepadAxis::RightX, "Steer", -2.0f}};
    b.buttons = {{GamepadButton::South, "Fire"}, {GamepadButton::RightShoulder, "Fire"}};
    GamepadState pad;
    pad.connected = true;
    pad.axes[static_cast<std::size_t>(GamepadAxis::LeftX)] = 0.3f;
    pad.axes[static_cast<std::size_t>(GamepadAxis::RightX)] = 0.2f;
    pad.buttons[static_cast<std::size_t>(GamepadButton::RightShoulder)] = true;
    float steer = 0;
    bool fire = false;
    ApplyGamepad(
        pad, b, [&](std::string_view, float v) { steer = v; },
        [&](std::string_view, bool held) { fire = held; });
    // Each input is scaled first: 0.3 * 1 = 0.3 and 0.2 * -2 = -0.4. The larger size wins and
    // keeps its sign; the two are not added up, which would give -0.1.
    EXPECT_FLOAT_EQ(steer, -0.4f);
    // South is up and RightShoulder is down, so one held button is enough for the shared name.
    EXPECT_TRUE(fire);
}

TEST(GamepadBindings, ApplyingThemEveryFrameAllocatesNothing) {
    if (!AllocationCounter::Available())
        GTEST_SKIP() << "allocations are not counted in this build";
    const GamepadBindings bindings = GamepadBindings::Defaults();
    GamepadState pad;
    pad.connected = true;
    pad.axes[static_cast<std::size_t>(GamepadAxis::LeftX)] = 0.5f;
    pad.buttons[static_cast<std::size_t>(GamepadButton::South)] = true;
    int axes = 0, buttons = 0;
    // Both setters are built before the count starts, so only the ten frames are measured. They
    // just add to an int, because storing names in a map, as the first gamepad test does, would
    // allocate by itself.
    const AxisSetter setAxis = [&axes](std::string_view, float) {
        ++axes;
    };
    const ButtonSetter setButton = [&buttons](std::string_view, bool) {
        ++buttons;
    };
    const std::uint64_t before = AllocationCounter::Total();
    for (int frame = 0; frame < 10; ++frame)
        ApplyGamepad(pad, bindings, setAxis, setButton);
    EXPECT_EQ(AllocationCounter::Total() - before, 0u);
    EXPECT_EQ(axes, 10 * 4); // each name once a frame: Horizontal, Vertical, Mouse X, Mouse Y
    EXPECT_GT(buttons, 0);
}

TEST(FrameRateCounter, AveragesTheLastFrames) {
    FrameRateCounter counter;
    // With no frames added yet the rate is a plain 0, not the result of a division by zero.
    EXPECT_EQ(counter.FramesPerSecond(), 0.0);
    for (int i = 0; i < 100; ++i)
        counter.Add(i < 50 ? 1.0 : 0.02); // only the last 60 count
    // Of the 100 frames the first 40 have dropped out, leaving 10 of 1000 ms and 50 of 20 ms:
    // 11000 / 60, about 183.3 ms.
    EXPECT_NEAR(counter.MeanMilliseconds(), (10 * 1000.0 + 50 * 20.0) / 60.0, 1e-6);
    EXPECT_NEAR(counter.WorstMilliseconds(), 1000.0, 1e-6);
    // Sixty more frames push out every slow one, so the worst time falls to 20 ms along with the
    // mean.
    for (int i = 0; i < 60; ++i)
        counter.Add(1.0 / 50);
    EXPECT_NEAR(counter.FramesPerSecond(), 50.0, 1e-6);
    EXPECT_EQ(FpsOverlay::Readout(counter), "50.0 fps  20.0 ms (worst 20.0)");
}

TEST(FpsOverlay, DrawsOnlyWhenShown) {
    World world;
    FrameRateCounter counter;
    FpsOverlay overlay(counter);
    CanvasDrawList list;
    // The overlay starts hidden, so this paint adds nothing and both items counted below come from
    // the second one.
    overlay.Paint(world, {1280, 720}, list);
    EXPECT_TRUE(list.Items().empty());
    overlay.visible = true;
    overlay.Paint(world, {1280, 720}, list);
    ASSERT_EQ(list.Items().size(), 2u);
    EXPECT_EQ(list.Items()[1].kind, CanvasItem::Kind::Text);
    // Canvas y grows upwards here: in a view 720 high, a point above 690 is within 30 of the top
    // edge.
    EXPECT_GT(list.Items()[0].points[1].position.y, 690.0f) << "in the top-left corner";
}

TEST(Window, WithoutADisplayItRefusesToRunUnseen) {
    // A driver named in the environment also skips the test, since SDL has drivers that open
    // windows without any display.
    if (windowtest::HaveDisplay() || std::getenv("SDL_VIDEODRIVER"))
        GTEST_SKIP() << "a display is there";
    World world;
    std::string error;
    EXPECT_EQ(Window::Open(world, WindowSettings{}, error), nullptr);
    EXPECT_EQ(error.rfind("cannot open a window: ", 0), 0u) << error;
}

TEST(Window, OpeningFailsWithTheReasonWhenNoWindowCanBeMade) {
    // A video driver that does not exist stands for a machine without any display.
    const char* before = std::getenv("SDL_VIDEODRIVER");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = before ? before : "";
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    World world;
    std::string error;
    EXPECT_EQ(Window::Open(world, WindowSettings{}, error), nullptr);
    EXPECT_EQ(error.rfind("cannot open a window: ", 0), 0u) << error;
    // A failed open must leave the world as it was, with no render system left behind in it.
    EXPECT_EQ(world.GetSystem<RenderSystem>(), nullptr) << "nothing was added to the world";
    // The variable belongs to the whole process, so later tests must find it as it was. One that
    // was not set is removed, since an empty value is not the same as none.
    if (before)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

} // namespace
} // namespace engine
