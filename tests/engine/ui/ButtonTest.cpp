/*
 * Tests when a click on a button is accepted, when it reaches the bound listener and in what
 * order. Clicks through UiSystem are judged at once but delivered by the next World::Frame, so
 * these tests check the answer first, run a frame and then look at what the listener recorded. A
 * click made on the Button itself takes effect without a frame.
 */
#include "engine/ui/Button.h"

#include "engine/core/World.h"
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

// A menu panel holding a "Play" button whose click calls Receiver.Hit on "Listener".
struct Menu {
    // The members below are built from the world and from each other, so their order of
    // declaration matters.
    World world;
    UiSystem& ui = world.AddSystem(std::make_unique<UiSystem>());
    GameObject& panel = world.CreateObject("Menu");
    GameObject& play = world.CreateObject("Play", &panel);
    Button& button = play.AddComponent<Button>();
    Receiver& listener = world.CreateObject("Listener").AddComponent<Receiver>();

    Menu() { button.onClick.bindings.push_back(Bind(listener, "Hit")); }
    int Hits() const {
        // Counts only "Hit", because the listener also records its frame callbacks in the same
        // list.
        return static_cast<int>(std::count(listener.calls.begin(), listener.calls.end(), "Hit"));
    }
};

struct ClickCase {
    const char* name;
    std::function<void(Menu&)> arrange;
    std::string whyNot; // "" when the click lands
};

TEST(ButtonClick, RulesOfWhatAPlayerCanClick) {
    const std::vector<ClickCase> cases = {
        {"shown and interactable", [](Menu&) {}, ""},
        {"hidden", [](Menu& m) { m.play.SetActive(false); }, "button 'Play' is hidden"},
        {"parent hidden", [](Menu& m) { m.panel.SetActive(false); },
         "button 'Play' is hidden: its parent 'Menu' is hidden"},
        {"component disabled", [](Menu& m) { m.button.SetEnabled(false); }, "button 'Play' is disabled"},
        {"not interactable", [](Menu& m) { m.button.interactable = false; },
         "button 'Play' is not interactable"},
        {"hidden and not interactable",
         [](Menu& m) {
             // Two reasons apply here, and the expected text shows that being hidden is the one
             // reported.
             m.button.interactable = false;
             m.play.SetActive(false);
         },
         "button 'Play' is hidden"},
        {"button removed", [](Menu& m) { m.world.Destroy(&m.button); }, "'Play' has no button"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh menu for each case, since the arrangements hide, disable or destroy parts of it.
        Menu m;
        c.arrange(m);
        std::string whyNot;
        const bool accepted = m.ui.Click(m.play, whyNot);
        m.world.Frame(Frame);
        EXPECT_EQ(accepted, c.whyNot.empty());
        EXPECT_EQ(whyNot, c.whyNot);
        EXPECT_EQ(m.Hits(), c.whyNot.empty() ? 1 : 0);
    }
}

TEST(ButtonClick, LandsInTheInputPhaseOfTheNextFrameBeforeFrameCallbacks) {
    Menu m;
    // Gets the listener's first frame over with, so that after the clear the exact list below
    // holds one frame's calls.
    m.world.Frame(Frame);
    m.listener.calls.clear();
    std::string whyNot;
    ASSERT_TRUE(m.ui.Click(m.play, whyNot)) << whyNot;
    EXPECT_EQ(m.Hits(), 0) << "a script's click waits for the frame";
    EXPECT_EQ(m.ui.PendingCount(), 1u);
    m.world.Frame(Frame);
    EXPECT_EQ(m.listener.calls, (std::vector<std::string>{"Hit", "Update"}));
    EXPECT_EQ(m.ui.PendingCount(), 0u);
}

TEST(ButtonClick, HiddenBetweenAcceptanceAndDeliveryFallsOnNothing) {
    Menu m;
    std::string whyNot;
    ASSERT_TRUE(m.ui.Click(m.play, whyNot));
    // Hidden after the click was accepted: the rules must hold again at delivery, and the drop is
    // logged with its reason.
    m.panel.SetActive(false);
    m.world.Frame(Frame);
    EXPECT_EQ(m.Hits(), 0);
    EXPECT_TRUE(m.world.Log().Contains("click dropped: button 'Play' is hidden"));
}

TEST(ButtonClick, ClicksInOneGapRunInOrder) {
    Menu m;
    // Takes out the "Hit" binding so each button reports only its own number, 1 for Play and 2 for
    // Other.
    m.button.onClick.bindings.clear();
    GameObject& other = m.world.CreateObject("Other");
    auto& otherButton = other.AddComponent<Button>();
    m.button.onClick.bindings.push_back(Bind(m.listener, "Take", false, 1.0f));
    otherButton.onClick.bindings.push_back(Bind(m.listener, "Take", false, 2.0f));
    std::string whyNot;
    ASSERT_TRUE(m.ui.Click(other, whyNot));
    ASSERT_TRUE(m.ui.Click(m.play, whyNot));
    ASSERT_TRUE(m.ui.Click(other, whyNot));
    m.world.Frame(Frame);
    // Clicking Other, Play, Other must give 2, 1, 2. Sorting by button or merging the repeated
    // click would break this.
    EXPECT_EQ(m.listener.floats, (std::vector<float>{2.0f, 1.0f, 2.0f}));
}

TEST(ButtonClick, CodeClickObeysTheSameRules) {
    Menu m;
    EXPECT_TRUE(m.button.Click());
    m.button.interactable = false;
    EXPECT_FALSE(m.button.Click());
    // One hit from two clicks, with no frame run: the accepted click called the listener directly
    // and the refused one added nothing.
    EXPECT_EQ(m.Hits(), 1);
}

} // namespace
} // namespace engine
