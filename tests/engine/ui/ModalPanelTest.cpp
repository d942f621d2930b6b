/*
 * Checks that a shown ModalPanel keeps input from widgets drawn before it, while widgets inside it
 * or drawn over it go on working. The tests send clicks, presses and slider changes through
 * UiSystem and compare the refusal text, then run a frame to see which clicks reached the
 * listener. The block is tested twice, once when the input is accepted and again when it is
 * delivered, and it follows canvas layers as well as scene order.
 */
#include "engine/ui/ModalPanel.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/Receiver.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace engine {
namespace {

using uitest::Bind;
using uitest::Receiver;

constexpr float Frame = 1.0f / 60.0f;

// A gameplay canvas: controls first, then a modal pause panel with its own button, then a
// confirmation panel drawn over it; each button calls Receiver.Hit with its own listener.
struct Screen {
    // Members are initialised in the order they are declared, so the world must come first and
    // each parent before its children. The same order sets the hierarchy: Controls, PausePanel,
    // then Notice on top.
    World world;
    UiSystem& ui = world.AddSystem(std::make_unique<UiSystem>());
    GameObject& canvas = world.CreateObject("Canvas");
    GameObject& controls = world.CreateObject("Controls", &canvas);
    GameObject& transform = world.CreateObject("TransformButton", &controls);
    GameObject& volume = world.CreateObject("Volume", &controls);
    GameObject& pause = world.CreateObject("PausePanel", &canvas);
    GameObject& resume = world.CreateObject("ResumeButton", &pause);
    GameObject& notice = world.CreateObject("Notice", &canvas);
    GameObject& ok = world.CreateObject("OkButton", &notice);
    Receiver& listener = world.CreateObject("Listener").AddComponent<Receiver>();

    Screen() {
        for (GameObject* button : {&transform, &resume, &ok})
            button->AddComponent<Button>().onClick.bindings.push_back(Bind(listener, "Hit"));
        volume.AddComponent<Slider>();
        pause.AddComponent<ModalPanel>();
        notice.AddComponent<ModalPanel>();
        // Both panels start hidden, so a test begins with nothing blocked and shows what it needs.
        pause.SetActive(false);
        notice.SetActive(false);
    }
    // Gives the reason for a refusal; an empty string means the click was accepted, not yet that
    // it was delivered.
    std::string Click(GameObject& target) {
        std::string why;
        ui.Click(target, why);
        return why;
    }
    // Accepted clicks are delivered during a frame, so one is run before counting. The list is
    // then cleared, so each call counts just the hits since the last one.
    int Hits() {
        world.Frame(Frame);
        const int hits = static_cast<int>(std::count(listener.calls.begin(), listener.calls.end(), "Hit"));
        listener.calls.clear();
        return hits;
    }
};

TEST(ModalPanelTest, WidgetsBehindAShownModalPanelTakeNoInputThoseInOrOverItDo) {
    Screen s;
    EXPECT_FALSE(s.ui.ModalShown());
    EXPECT_EQ(s.Click(s.transform), "");
    EXPECT_EQ(s.Hits(), 1);

    s.pause.SetActive(true);
    EXPECT_TRUE(s.ui.ModalShown());
    EXPECT_EQ(s.Click(s.transform), "'TransformButton' is behind the panel 'PausePanel'");
    std::string why;
    EXPECT_FALSE(s.ui.PointerDown(s.transform, why));
    EXPECT_EQ(why, "'TransformButton' is behind the panel 'PausePanel'");
    EXPECT_FALSE(s.ui.SetSlider(s.volume, 0.5f, why));
    EXPECT_EQ(why, "'Volume' is behind the panel 'PausePanel'");
    EXPECT_EQ(s.Click(s.resume), "") << "inside the panel";
    EXPECT_EQ(s.Hits(), 1);

    s.notice.SetActive(true); // drawn over the pause panel
    EXPECT_EQ(s.Click(s.resume), "'ResumeButton' is behind the panel 'Notice'");
    EXPECT_EQ(s.Click(s.ok), "") << "a panel over the modal one works";
    EXPECT_EQ(s.Hits(), 1);

    s.notice.SetActive(false);
    s.pause.SetActive(false);
    EXPECT_FALSE(s.ui.ModalShown());
    EXPECT_EQ(s.Click(s.transform), "");
    EXPECT_EQ(s.Hits(), 1);
}

TEST(ModalPanelTest, AClickAcceptedBeforeThePanelShowsIsDroppedWhenItArrivesBehindIt) {
    Screen s;
    EXPECT_EQ(s.Click(s.transform), "");
    // The click is already accepted here but not delivered, so the panel has to stop it at
    // delivery; the log line is then the trace it leaves.
    s.pause.SetActive(true);
    EXPECT_EQ(s.Hits(), 0);
    EXPECT_TRUE(s.world.Log().Contains("press dropped: 'TransformButton' is behind the panel 'PausePanel'"));
}

TEST(ModalPanelTest, APanelInAHigherCanvasLayerCoversWidgetsLaterInTheScene) {
    Screen s;
    GameObject& level = s.world.CreateObject("Level"); // after the canvas, as a level is
    GameObject& hint = s.world.CreateObject("HintButton", &level);
    hint.AddComponent<Button>().onClick.bindings.push_back(Bind(s.listener, "Hit"));
    s.pause.SetActive(true);
    EXPECT_EQ(s.Click(hint), "") << "hierarchy order: the level's button is drawn over the panel";
    EXPECT_EQ(s.Hits(), 1);

    // The pause panel now draws over the whole default layer, so Level's button, though later in
    // the scene, falls behind it.
    s.pause.AddComponent<Canvas>().sortingOrder = 10;
    EXPECT_EQ(s.Click(hint), "'HintButton' is behind the panel 'PausePanel'");
    EXPECT_EQ(s.Click(s.resume), "");
    EXPECT_EQ(s.Hits(), 1);
    s.notice.SetActive(true);
    EXPECT_EQ(s.Click(s.ok), "'OkButton' is behind the panel 'PausePanel'")
        << "the notice is later in the hierarchy but in the lower layer";
}

TEST(ModalPanelTest, ADestroyedPanelNoLongerBlocks) {
    Screen s;
    s.pause.SetActive(true);
    // The panel is still active when destroyed, so the block has to end with the object itself. Do
    // not use s.pause after the frame below.
    s.world.Destroy(&s.pause);
    s.world.Frame(Frame);
    EXPECT_FALSE(s.ui.ModalShown());
    EXPECT_EQ(s.Click(s.transform), "");
}

} // namespace
} // namespace engine
