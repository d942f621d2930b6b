/*
 * Drives UiSystem directly with presses, releases and clicks on named objects, without any screen
 * position. Accepted input is queued and reaches the Receivers during the next world frame, so the
 * tests run a frame before they read the recorded calls. A press belongs to a pointer id and stays
 * with the object it began on: the release goes to that object, and a click follows only if both
 * happened on it. Refused input returns false and gives its reason in a string.
 */
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/Receiver.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace engine {
namespace {

using uitest::Bind;
using uitest::Receiver;

constexpr float Frame = 1.0f / 60.0f;

// Keeps the order of the calls but drops the frame updates, so an expected list does not depend on
// the number of frames run.
std::vector<std::string> PointerCalls(const Receiver& r) {
    std::vector<std::string> out;
    for (const auto& c : r.calls)
        if (c != "Update")
            out.push_back(c);
    return out;
}

// Two buttons, "Fire" and "Jump", each with a Receiver that its own onClick calls.
struct Pad {
    // The world must be declared first, since the system, the buttons and their handlers are
    // created in it in the order of these members.
    World world;
    UiSystem& ui = world.AddSystem(std::make_unique<UiSystem>());
    GameObject& fire = world.CreateObject("Fire");
    GameObject& jump = world.CreateObject("Jump");
    Receiver& fireHandler = fire.AddComponent<Receiver>();
    Receiver& jumpHandler = jump.AddComponent<Receiver>();

    Pad() {
        fire.AddComponent<Button>().onClick.bindings.push_back(Bind(fireHandler, "Hit"));
        jump.AddComponent<Button>().onClick.bindings.push_back(Bind(jumpHandler, "Hit"));
    }
    // ASSERT_TRUE needs a function that returns void. A failure leaves just this helper, and the
    // test that called it carries on.
    void Press(GameObject& o, int pointer = 0) {
        std::string whyNot;
        ASSERT_TRUE(ui.PointerDown(o, whyNot, pointer)) << whyNot;
    }
    void Release(GameObject& o, int pointer = 0) {
        std::string whyNot;
        ASSERT_TRUE(ui.PointerUp(o, whyNot, pointer)) << whyNot;
    }
};

TEST(Pointer, PressAndReleaseOnOneButtonReachHandlersThenClick) {
    Pad p;
    p.Press(p.fire);
    p.world.Frame(Frame);
    EXPECT_EQ(PointerCalls(p.fireHandler), (std::vector<std::string>{"down"}));
    EXPECT_EQ(p.ui.Pressed(), &p.fire);
    p.Release(p.fire);
    p.world.Frame(Frame);
    EXPECT_EQ(PointerCalls(p.fireHandler), (std::vector<std::string>{"down", "up", "Hit"}));
    EXPECT_EQ(p.ui.Pressed(), nullptr);
}

TEST(Pointer, ReleaseElsewhereGoesToThePressedObjectWithoutAClick) {
    Pad p;
    p.Press(p.fire);
    // The release names Jump, yet Jump hears nothing: the "up" goes to Fire, where the press
    // began, and no click follows on either.
    p.Release(p.jump);
    p.world.Frame(Frame);
    EXPECT_EQ(PointerCalls(p.fireHandler), (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(PointerCalls(p.jumpHandler).empty());
}

TEST(Pointer, ClickGivesEveryHandlerPressAndRelease) {
    Pad p;
    // Both Receivers on the button get the press and the release, but onClick is bound to the
    // first alone, so the second has no "Hit".
    Receiver& second = p.fire.AddComponent<Receiver>();
    std::string whyNot;
    ASSERT_TRUE(p.ui.Click(p.fire, whyNot)) << whyNot;
    p.world.Frame(Frame);
    EXPECT_EQ(PointerCalls(p.fireHandler), (std::vector<std::string>{"down", "up", "Hit"}));
    EXPECT_EQ(PointerCalls(second), (std::vector<std::string>{"down", "up"}));
}

TEST(Pointer, FingersAreIndependent) {
    Pad p;
    p.Press(p.fire, 1);
    p.Press(p.jump, 2);
    // Finger 2 completes a click on Jump while finger 1 is still down on Fire, so Fire has a
    // "down" and no "up".
    p.Release(p.jump, 2);
    p.world.Frame(Frame);
    EXPECT_EQ(PointerCalls(p.fireHandler), (std::vector<std::string>{"down"}));
    EXPECT_EQ(PointerCalls(p.jumpHandler), (std::vector<std::string>{"down", "up", "Hit"}));
    ASSERT_EQ(p.fireHandler.events.size(), 1u);
    EXPECT_EQ(p.fireHandler.events[0].pointerId, 1);
}

TEST(Pointer, DisabledHandlersGetNothing) {
    Pad p;
    Receiver& off = p.fire.AddComponent<Receiver>();
    off.SetEnabled(false);
    p.Press(p.fire);
    p.Release(p.fire);
    p.world.Frame(Frame);
    // Checks the raw list, not PointerCalls, so the disabled Receiver must not even have a frame
    // update.
    EXPECT_TRUE(off.calls.empty());
    EXPECT_EQ(PointerCalls(p.fireHandler), (std::vector<std::string>{"down", "up", "Hit"}));
}

TEST(Pointer, PositionIsTheWidgetCentreInReferencePixels) {
    Pad p;
    auto& layout = p.fire.AddComponent<RectLayout>();
    layout.anchoredPosition = {100.0f, -50.0f};
    layout.sizeDelta = {200.0f, 80.0f};
    p.Press(p.fire);
    p.world.Frame(Frame);
    ASSERT_EQ(p.fireHandler.events.size(), 1u);
    // The default anchor is the middle of the 1920 x 1080 canvas: 960 + 100 = 1060 and 540 - 50 =
    // 490. The size does not move the centre.
    EXPECT_EQ(p.fireHandler.events[0].position, (Vector2{1060.0f, 490.0f}));
}

struct RefusedCase {
    const char* name;
    // Brings the Pad into the state the case needs and returns the result of the last input, which
    // is the one that must be refused.
    std::function<bool(Pad&, std::string&)> act;
    std::string whyNot;
};

TEST(Pointer, RefusedInputSaysWhy) {
    const std::vector<RefusedCase> cases = {
        {"release without a press", [](Pad& p, std::string& w) { return p.ui.PointerUp(p.fire, w); },
         "pointer 0 is not held down"},
        {"press on a hidden object",
         [](Pad& p, std::string& w) {
             p.fire.SetActive(false);
             return p.ui.PointerDown(p.fire, w);
         },
         "'Fire' is hidden"},
        {"press on an object nothing listens on",
         [](Pad& p, std::string& w) { return p.ui.PointerDown(p.world.CreateObject("Logo"), w); },
         "nothing on 'Logo' takes a press"},
        {"press with every handler disabled",
         [](Pad& p, std::string& w) {
             GameObject& o = p.world.CreateObject("Stick");
             o.AddComponent<Receiver>().SetEnabled(false);
             return p.ui.PointerDown(o, w);
         },
         "nothing on 'Stick' takes a press"},
        {"second press of a held finger",
         [](Pad& p, std::string& w) {
             // The result is ignored here because this press is just the setup; the second one, on
             // the same default pointer 0, is under test.
             p.ui.PointerDown(p.fire, w);
             return p.ui.PointerDown(p.jump, w);
         },
         "pointer 0 is already held down on 'Fire'"},
        {"click with the finger held elsewhere",
         [](Pad& p, std::string& w) {
             p.ui.PointerDown(p.fire, w);
             return p.ui.Click(p.jump, w);
         },
         "pointer 0 is held down on 'Fire'"},
        {"release over a hidden object",
         [](Pad& p, std::string& w) {
             // The pointer is held, so the refusal comes from the hidden target and not from a
             // missing press.
             p.ui.PointerDown(p.fire, w);
             p.jump.SetActive(false);
             return p.ui.PointerUp(p.jump, w);
         },
         "'Jump' is hidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Pad for each case, so that a finger held or an object hidden in one does not
        // change the reason given in the next.
        Pad p;
        std::string whyNot;
        EXPECT_FALSE(c.act(p, whyNot));
        EXPECT_EQ(whyNot, c.whyNot);
    }
}

TEST(Pointer, ANonInteractableButtonTakesPressesButDoesNotClick) {
    Pad p;
    p.fire.GetComponent<Button>()->interactable = false;
    p.Press(p.fire);
    p.Release(p.fire);
    p.world.Frame(Frame);
    EXPECT_EQ(PointerCalls(p.fireHandler), (std::vector<std::string>{"down", "up"}));
    // Unlike a press dropped behind a modal panel, this one leaves no line in the log.
    EXPECT_TRUE(p.world.Log().Lines().empty()) << "a press on a greyed-out button is no fault";
}

TEST(Pointer, PressedObjectDestroyedBeforeTheReleaseIsHarmless) {
    Pad p;
    p.Press(p.fire);
    p.world.Frame(Frame);
    // The frame before this delivers the press, so the object goes away while the finger is still
    // down on it. Neither p.fire nor p.fireHandler may be used from here on.
    p.world.Destroy(&p.fire);
    p.world.Frame(Frame);
    EXPECT_EQ(p.ui.Pressed(), nullptr);
    std::string whyNot;
    // The finger still counts as down although its object is gone, so the release is accepted, not
    // refused as one without a press. Jump gets no call, because the press did not begin there.
    EXPECT_TRUE(p.ui.PointerUp(p.jump, whyNot)) << whyNot;
    p.world.Frame(Frame);
    EXPECT_TRUE(PointerCalls(p.jumpHandler).empty());
}

} // namespace
} // namespace engine
