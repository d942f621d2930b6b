#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "packages/touchinput/TouchButton.h"
#include "packages/touchinput/TouchJoystick.h"
#include "packages/touchinput/VirtualButtonEvent.h"
#include "packages/touchinput/VirtualInput.h"
#include "tests/engine/ui/Receiver.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using engine::uitest::Bind;
using engine::uitest::Receiver;
using touchinput::TouchButton;
using touchinput::TouchJoystick;
using touchinput::VirtualButtonEvent;
using touchinput::VirtualInput;

constexpr float Frame = 1.0f / 60.0f;

// The app's input systems in the app's order: keys and touches, virtual input, widgets.
struct Pad {
    engine::World world;
    engine::Input& keys = world.AddSystem(std::make_unique<engine::Input>());
    VirtualInput& input = world.AddSystem(std::make_unique<VirtualInput>(&keys));
    engine::UiSystem& ui = world.AddSystem(std::make_unique<engine::UiSystem>());

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(Frame);
    }
    void Press(engine::GameObject& o, int pointer = 0) {
        std::string whyNot;
        ASSERT_TRUE(ui.PointerDown(o, whyNot, pointer)) << whyNot;
    }
    void Release(engine::GameObject& o, int pointer = 0) {
        std::string whyNot;
        ASSERT_TRUE(ui.PointerUp(o, whyNot, pointer)) << whyNot;
    }
};

TEST(TouchButton, HoldsItsVirtualButtonWhilePressedAndLetsGoWhenHidden) {
    Pad p;
    auto& object = p.world.CreateObject("PunchButton");
    object.AddComponent<TouchButton>().button = "Punch";
    p.Press(object);
    p.Frames(2); // the press lands in one frame, the virtual input sees it in the next
    EXPECT_TRUE(p.input.GetButtonDown("Punch"));
    p.Frames(1);
    EXPECT_TRUE(p.input.GetButton("Punch"));
    EXPECT_FALSE(p.input.GetButtonDown("Punch"));
    p.Release(object);
    p.Frames(2);
    EXPECT_FALSE(p.input.GetButton("Punch"));

    p.Press(object);
    p.Frames(2);
    ASSERT_TRUE(p.input.GetButton("Punch"));
    object.SetActive(false); // the controls are hidden under the finger
    p.Frames(1);
    EXPECT_FALSE(p.input.GetButton("Punch"));
}

TEST(TouchButton, TwoControlsOnOneNameHoldItApart) {
    Pad p;
    auto& left = p.world.CreateObject("JumpLeft");
    auto& right = p.world.CreateObject("JumpRight");
    left.AddComponent<TouchButton>().button = "Jump";
    right.AddComponent<TouchButton>().button = "Jump";
    p.Press(left, 1); // two fingers
    p.Press(right, 2);
    p.Frames(2);
    p.Release(left, 1);
    p.Frames(2);
    EXPECT_TRUE(p.input.GetButton("Jump")); // the right one still holds it
    p.Release(right, 2);
    p.Frames(2);
    EXPECT_FALSE(p.input.GetButton("Jump"));
}

// A stick of 300 x 300 reference pixels whose centre is at (200, 200); the headless screen
// is the reference canvas, so screen pixels and canvas points are the same.
struct Stick : Pad {
    engine::GameObject& object = world.CreateObject("Joystick");
    TouchJoystick& stick = object.AddComponent<TouchJoystick>();

    Stick() {
        auto& layout = object.AddComponent<engine::RectLayout>();
        layout.anchorMin = layout.anchorMax = {0, 0};
        layout.anchoredPosition = {200, 200};
        layout.sizeDelta = {300, 300};
        stick.radius = 100.0f;
    }
    engine::Vector2 Axes() const { return {input.GetAxisRaw("Horizontal"), input.GetAxisRaw("Vertical")}; }
};

TEST(TouchJoystick, DragOffsetOverTheRadiusGivesTheAxes) {
    struct Case {
        engine::Vector2 drag; // from where the finger went down, pixels
        engine::Vector2 axes;
    };
    const Case cases[] = {
        {{50, 0}, {0.5f, 0}},       // half the radius to the right
        {{0, -100}, {0, -1}},       // the full radius down
        {{0, 0}, {0, 0}},           // held still
        {{300, 400}, {0.6f, 0.8f}}, // past the rim: held to the circle, direction kept
        {{-250, 0}, {-1, 0}},
    };
    for (const Case& c : cases) {
        Stick s;
        s.keys.QueueTouch(3, engine::TouchPhase::Began, {180, 220});
        s.Frames(1);
        EXPECT_EQ(s.stick.Finger(), 3);
        s.keys.QueueTouch(3, engine::TouchPhase::Moved, engine::Vector2{180, 220} + c.drag);
        s.Frames(2);
        EXPECT_NEAR(s.Axes().x, c.axes.x, 1e-5f) << "drag " << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(s.Axes().y, c.axes.y, 1e-5f) << "drag " << c.drag.x << "," << c.drag.y;
        s.keys.QueueTouch(3, engine::TouchPhase::Ended, {0, 0});
        s.Frames(2);
        EXPECT_EQ(s.stick.Finger(), -1);
        EXPECT_EQ(s.Axes(), (engine::Vector2{0, 0}));
    }
}

TEST(TouchJoystick, FingersElsewhereOrLaterAreNotItsOwn) {
    Stick s;
    s.keys.QueueTouch(1, engine::TouchPhase::Began, {900, 500}); // off the stick
    s.Frames(1);
    EXPECT_EQ(s.stick.Finger(), -1);
    s.keys.QueueTouch(2, engine::TouchPhase::Began, {200, 200});
    s.Frames(1);
    s.keys.QueueTouch(4, engine::TouchPhase::Began, {250, 200}); // a second finger on the stick
    s.keys.QueueTouch(1, engine::TouchPhase::Moved, {1000, 500});
    s.Frames(2);
    EXPECT_EQ(s.stick.Finger(), 2);
    EXPECT_EQ(s.Axes(), (engine::Vector2{0, 0}));
    s.object.SetActive(false);
    EXPECT_EQ(s.stick.Finger(), -1);
}

TEST(TouchJoystick, AWidgetPressHoldsItUntilItsRelease) {
    Stick s;
    s.Press(s.object); // the mouse, or a press the script makes

    s.Frames(1);
    EXPECT_EQ(s.stick.Finger(), 0);
    EXPECT_EQ(s.stick.Value(), (engine::Vector2{0, 0}));
    s.Release(s.object);
    s.Frames(1);
    EXPECT_EQ(s.stick.Finger(), -1);
}

struct ButtonEvent : Pad {
    engine::GameObject& object = world.CreateObject("TransformKey");
    Receiver& receiver = object.AddComponent<Receiver>();
    VirtualButtonEvent& event = object.AddComponent<VirtualButtonEvent>();

    ButtonEvent() {
        event.button = "Transform";
        event.onDown.bindings.push_back(Bind(receiver, "Hit"));
    }
    int Hits() const {
        return static_cast<int>(std::count(receiver.calls.begin(), receiver.calls.end(), "Hit"));
    }
};

TEST(VirtualButtonEvent, EachPressRunsItsCallsOnce) {
    ButtonEvent b;
    b.keys.QueueKey("t", true); // the keyboard binding of "Transform"
    b.Frames(5);
    EXPECT_EQ(b.Hits(), 1);
    b.keys.QueueKey("t", false);
    b.Frames(1);
    b.input.SetButton("script", "Transform", true);
    b.Frames(1);
    EXPECT_EQ(b.Hits(), 2);
    b.input.SetButton("script", "Transform", false);
    b.object.SetActive(false); // quiet with its controls
    b.Frames(1);
    b.input.SetButton("script", "Transform", true);
    b.Frames(2);
    EXPECT_EQ(b.Hits(), 2);
}

// A held fire button: its press starts the shooting, its release stops it, once each.
TEST(VirtualButtonEvent, AReleaseRunsTheReleaseCallsOnce) {
    ButtonEvent b;
    b.event.onUp.bindings.push_back(Bind(b.receiver, "Count", false, 9));
    b.input.SetButton("script", "Transform", true);
    b.Frames(3);
    EXPECT_EQ(b.Hits(), 1);
    EXPECT_TRUE(b.receiver.ints.empty());
    b.input.SetButton("script", "Transform", false);
    b.Frames(3);
    EXPECT_EQ(b.receiver.ints, (std::vector<int>{9}));
    EXPECT_EQ(b.Hits(), 1);
}

TEST(VirtualButtonEvent, ClicksItsButtonOnlyWhileAPlayerCould) {
    ButtonEvent b;
    auto& target = b.world.CreateObject("TransformButton");
    Receiver& clicked = target.AddComponent<Receiver>();
    auto& button = target.AddComponent<engine::Button>();
    button.onClick.bindings.push_back(Bind(clicked, "Count", false, 7));
    b.event.click = &button;
    const auto press = [&b] {
        b.input.SetButton("script", "Transform", true);
        b.Frames(1);
        b.input.SetButton("script", "Transform", false);
        b.Frames(1);
    };
    press();
    EXPECT_EQ(clicked.ints, (std::vector<int>{7}));
    button.SetEnabled(false); // busy, as the transform button is during a transformation
    press();
    button.SetEnabled(true);
    button.interactable = false;
    press();
    EXPECT_EQ(clicked.ints, (std::vector<int>{7}));
    EXPECT_EQ(b.Hits(), 3); // its own calls run on every press
}

// A pause or result panel drawn over the controls: their keys and virtual buttons press
// nothing behind it, the sticks and their keys read 0, and a release still lets go.
TEST(VirtualButtonEvent, BehindAModalPanelPressesDoNothingAndTheAxesReadZero) {
    ButtonEvent b;
    b.event.onUp.bindings.push_back(Bind(b.receiver, "Count", false, 9));
    auto& panel = b.world.CreateObject("PausePanel");
    panel.AddComponent<engine::ModalPanel>();
    auto& inside = b.world.CreateObject("ResumeKey", &panel);
    Receiver& resumed = inside.AddComponent<Receiver>();
    auto& resume = inside.AddComponent<VirtualButtonEvent>();
    resume.button = "Submit";
    resume.onDown.bindings.push_back(Bind(resumed, "Hit"));

    b.input.SetButton("script", "Transform", true);
    b.input.SetAxis("script", "Vertical", 1.0f);
    b.keys.QueueKey("w", true);
    b.Frames(2);
    EXPECT_EQ(b.Hits(), 0) << "the transform key is behind the panel";
    EXPECT_EQ(b.input.GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(b.input.GetAxisRaw("Vertical"), 0.0f);
    b.input.SetButton("script", "Transform", false);
    b.Frames(1);
    EXPECT_EQ(b.receiver.ints, (std::vector<int>{9})) << "a release still runs";
    b.input.SetButton("script", "Submit", true);
    b.Frames(1);
    EXPECT_EQ(std::count(resumed.calls.begin(), resumed.calls.end(), "Hit"), 1) << "inside the panel";

    panel.SetActive(false);
    b.Frames(1);
    EXPECT_GT(b.input.GetAxisRaw("Vertical"), 0.0f) << "held sticks drive again once it is gone";
    b.input.SetButton("script", "Transform", true);
    b.Frames(1);
    EXPECT_EQ(b.Hits(), 1);
}

} // namespace
