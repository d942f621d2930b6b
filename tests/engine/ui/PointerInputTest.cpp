/*
 * Feeds screen points to UiPointerInput and checks what reaches the widgets through UiSystem. Down
 * turns the point into canvas units, finds the widget there and returns the object that took the
 * press, or null; Move and Up then act on that press by pointer id. Button events and slider
 * changes are looked at after a world frame, so the tests run one between input and check.
 */
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiPointerInput.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/Receiver.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using uitest::Bind;
using uitest::Receiver;

GameObject& Widget(World& world, const char* name, Vector2 min, Vector2 size) {
    auto& o = world.CreateObject(name);
    auto& layout = o.AddComponent<RectLayout>();
    layout.anchorMin = layout.anchorMax = layout.pivot = {0, 0};
    layout.anchoredPosition = min;
    layout.sizeDelta = size;
    return o;
}

// A 960x540 screen (half the reference): screen point p is canvas point 2p.
struct Screen {
    // The world comes first because the members after it are created in it. Play gets its Receiver
    // here and its Button in the constructor, bound to that same Receiver.
    World world;
    UiSystem& ui = world.AddSystem(std::make_unique<UiSystem>());
    UiPointerInput pointers;
    UiCanvas canvas = UiCanvas::ForScreen(960, 540);
    GameObject& play = Widget(world, "Play", {100, 100}, {200, 100});
    Receiver& receiver = play.AddComponent<Receiver>();
    GameObject& volume = Widget(world, "Volume", {1000, 100}, {400, 50});
    Slider& slider = volume.AddComponent<Slider>();

    Screen() {
        play.AddComponent<Button>().onClick.bindings.push_back(Bind(receiver, "Hit"));
        slider.minValue = 0;
        slider.maxValue = 10;
    }
    // The Receiver also records its frame updates, which are left out so that the lists do not
    // depend on how many frames a test runs.
    std::vector<std::string> Calls() {
        std::vector<std::string> out;
        for (const auto& c : receiver.calls)
            if (c != "Update")
                out.push_back(c);
        return out;
    }
};

TEST(UiPointerInput, APressAndReleaseOnAButtonClicksItWithThePointersPosition) {
    Screen s;
    // (100, 75) on the screen is (200, 150) on the canvas, inside Play's x 100..300, y 100..200.
    EXPECT_EQ(s.pointers.Down(s.world, s.ui, s.canvas, 3, {100, 75}), &s.play);
    s.world.Frame(1.0f / 60);
    s.pointers.Move(s.world, s.ui, s.canvas, 3, {110, 70});
    s.pointers.Up(s.world, s.ui, s.canvas, 3, {110, 70});
    s.world.Frame(1.0f / 60);
    EXPECT_EQ(s.Calls(), (std::vector<std::string>{"down", "up", "Hit"}));
    ASSERT_EQ(s.receiver.events.size(), 2u);
    EXPECT_EQ(s.receiver.events[0].position, (Vector2{200, 150})) << "canvas point of the press";
    EXPECT_EQ(s.receiver.events[0].pointerId, 3);
    EXPECT_EQ(s.receiver.events[1].position, (Vector2{220, 140}));
}

TEST(UiPointerInput, ReleasingElsewhereLetsGoWithoutAClick) {
    Screen s;
    ASSERT_EQ(s.pointers.Down(s.world, s.ui, s.canvas, 0, {100, 75}), &s.play);
    s.pointers.Up(s.world, s.ui, s.canvas, 0, {900, 500}); // over nothing
    s.world.Frame(1.0f / 60);
    EXPECT_EQ(s.Calls(), (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(s.ui.Pressed(0), nullptr);

    ASSERT_EQ(s.pointers.Down(s.world, s.ui, s.canvas, 0, {100, 75}), &s.play);
    // Ends the press without a release point: the handler still gets its "up", but there is no
    // click.
    s.pointers.CancelAll(s.ui);
    s.world.Frame(1.0f / 60);
    EXPECT_EQ(s.Calls(), (std::vector<std::string>{"down", "up", "down", "up"}));
    EXPECT_EQ(s.ui.Pressed(0), nullptr);
}

TEST(UiPointerInput, APressOnNothingGoesNowhere) {
    Screen s;
    EXPECT_EQ(s.pointers.Down(s.world, s.ui, s.canvas, 0, {900, 500}), nullptr);
    // The point is on Play, but the press found nothing, so this pointer holds no object to
    // release.
    s.pointers.Up(s.world, s.ui, s.canvas, 0, {100, 75});
    s.world.Frame(1.0f / 60);
    EXPECT_TRUE(s.Calls().empty()) << "a release over a button it was not pressed on does nothing";
}

TEST(UiPointerInput, ASliderFollowsTheHeldPointer) {
    Screen s;
    // The slider spans canvas x 1000..1400: screen x 500..700.
    EXPECT_EQ(s.pointers.Down(s.world, s.ui, s.canvas, 1, {550, 60}), &s.volume);
    s.world.Frame(1.0f / 60);
    // Screen x 550 is canvas x 1100, a quarter of the way from 1000 to 1400, and a quarter of
    // 0..10 is 2.5.
    EXPECT_FLOAT_EQ(s.slider.Value(), 2.5f);
    // This is canvas point (1600, 600), off the slider both ways. The held slider still follows,
    // and its value stops at the maximum.
    s.pointers.Move(s.world, s.ui, s.canvas, 1, {800, 300}); // dragged past the end
    s.world.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(s.slider.Value(), 10.0f);
    s.pointers.Up(s.world, s.ui, s.canvas, 1, {800, 300});
    // Screen x 500 is the slider's left end, so the value would fall to 0 if the pointer still
    // held it.
    s.pointers.Move(s.world, s.ui, s.canvas, 1, {500, 60});
    s.world.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(s.slider.Value(), 10.0f) << "released: it stays";

    s.slider.interactable = false;
    EXPECT_EQ(s.pointers.Down(s.world, s.ui, s.canvas, 1, {550, 60}), nullptr);
}

TEST(UiPointerInput, SliderValuesRunAcrossTheRectangle) {
    Slider slider;
    slider.minValue = -1;
    slider.maxValue = 1;
    EXPECT_FLOAT_EQ(UiPointerInput::SliderValueAt(slider, 100, 200, 100), -1);
    // The numbers are the left edge, the width and the pointer's x: (200 - 100) / 200 = 0.5, the
    // middle of -1..1. An x left of the edge gives the minimum.
    EXPECT_FLOAT_EQ(UiPointerInput::SliderValueAt(slider, 100, 200, 200), 0);
    EXPECT_FLOAT_EQ(UiPointerInput::SliderValueAt(slider, 100, 200, 50), -1);
    // With a width of 0 there is no fraction to compute, so the minimum is the answer even though
    // x is past the left edge.
    EXPECT_FLOAT_EQ(UiPointerInput::SliderValueAt(slider, 100, 0, 150), -1) << "an empty rectangle";
}

} // namespace
} // namespace engine
