/*
 * Exercises a slider through its three ways in: setters called by code, fields set as a scene file
 * would, and a player's drag through UiSystem. A fresh Panel per test, or per case, holds the
 * slider and the Receiver that its change event is bound to. Tests add the bindings they need,
 * change the value, and then compare what the Receiver recorded.
 */
#include "engine/ui/Slider.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/Receiver.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace engine {
namespace {

using uitest::Bind;
using uitest::Receiver;

constexpr float Frame = 1.0f / 60.0f;

// Setting a field takes a resolver even when the value names no object. This one refuses every
// lookup, so a field that did try one would report "none".
struct NoRefs : RefResolver {
    GameObject* ResolveObject(const Json&, std::string& error) override {
        error = "none";
        return nullptr;
    }
};

// A "Music" slider whose changes go to a Receiver on "Settings".
struct Panel {
    // The world must stay first: the members below are references to things created in it while
    // the struct is built.
    World world;
    UiSystem& ui = world.AddSystem(std::make_unique<UiSystem>());
    GameObject& music = world.CreateObject("Music");
    Slider& slider = music.AddComponent<Slider>();
    Receiver& settings = world.CreateObject("Settings").AddComponent<Receiver>();
};

struct ClampCase {
    float min, max;
    bool whole;
    float input, expected;
};

TEST(Slider, ValueStaysInRangeAndRoundsForWholeNumbers) {
    // With whole numbers 3.5 becomes 4, -2.6 becomes -3 and 11.7 stops at 10. Bounds given in
    // reverse, 10 and 0, still limit 12 to 10 and let 4 pass. An empty range from 1 to 1 turns 0
    // into 1.
    const std::vector<ClampCase> cases = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -1, 0},   {0, 1, false, 2, 1},
        {0, 10, true, 3.4f, 3},      {0, 10, true, 3.5f, 4}, {0, 10, true, 11.7f, 10},
        {-5, 5, true, -2.6f, -3},    {10, 0, false, 12, 10}, {10, 0, false, 4, 4},
        {1, 1, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "[" << c.min << ", " << c.max << "] whole " << c.whole << " <- " << c.input);
        Panel p;
        p.slider.minValue = c.min;
        p.slider.maxValue = c.max;
        p.slider.wholeNumbers = c.whole;
        p.slider.SetValue(c.input);
        EXPECT_EQ(p.slider.Value(), c.expected);
        p.slider.SetValueWithoutNotify(c.input);
        EXPECT_EQ(p.slider.Value(), c.expected);
    }
}

TEST(Slider, NotifiesOnlyWhenTheValueChanges) {
    Panel p;
    p.slider.onValueChanged.bindings.push_back(Bind(p.settings, "Take", true));
    p.slider.SetValue(0.5f);
    p.slider.SetValue(0.5f);
    p.slider.SetValue(2.0f); // clamped to 1
    p.slider.SetValue(3.0f); // still 1
    // This moves the value to 0.2 silently, so the SetValue(0.2) that follows is no change and
    // stays silent too. Only 0.5 and 1 are recorded.
    p.slider.SetValueWithoutNotify(0.2f);
    p.slider.SetValue(0.2f);
    EXPECT_EQ(p.settings.floats, (std::vector<float>{0.5f, 1.0f}));
    // NaN compares unequal even to itself, so a plain "has it changed" test would let it in. The
    // value must stay at 0.2.
    p.slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(p.slider.Value(), 0.2f);
    EXPECT_TRUE(p.world.Log().Contains("slider 'Music' refused a value that is not a number"));
}

TEST(Slider, DynamicBindingsReceiveTheNewValueFixedOnesTheirOwn) {
    Panel p;
    p.slider.onValueChanged.bindings.push_back(Bind(p.settings, "Take", true));
    // Bindings run in the order they were added. The first passes on the slider's 0.3, this one
    // its stored 0.75, and Hit takes no argument at all.
    p.slider.onValueChanged.bindings.push_back(Bind(p.settings, "Take", false, 0.75f));
    p.slider.onValueChanged.bindings.push_back(Bind(p.settings, "Hit"));
    p.slider.SetValue(0.3f);
    EXPECT_EQ(p.settings.calls, (std::vector<std::string>{"Take", "Take", "Hit"}));
    EXPECT_EQ(p.settings.floats, (std::vector<float>{0.3f, 0.75f}));
}

TEST(Slider, WholeNumberSlidersHandIntegers) {
    Panel p;
    p.slider.maxValue = 10;
    p.slider.wholeNumbers = true;
    p.slider.onValueChanged.bindings.push_back(Bind(p.settings, "Count", true));
    p.slider.onValueChanged.bindings.push_back(Bind(p.settings, "Take", true));
    // 6.8 rounds to 7, and that one change reaches an int operation as 7 and a float operation as
    // 7.0.
    p.slider.SetValue(6.8f);
    EXPECT_EQ(p.settings.ints, (std::vector<int>{7}));
    EXPECT_EQ(p.settings.floats, (std::vector<float>{7.0f}));
}

TEST(Slider, AFileMaySetTheValueBeforeTheRange) {
    Panel p;
    const TypeInfo& type = TypeOf<Slider>();
    NoRefs refs;
    // 50 is above the default maximum of 1. It has to be kept as given until the range arrives,
    // because cutting it to 1 here for good would lose it.
    EXPECT_EQ(type.FindField("value")->set(&p.slider, 50, refs), "");
    EXPECT_EQ(type.FindField("maxValue")->set(&p.slider, 100, refs), "");
    EXPECT_EQ(p.slider.Value(), 50.0f);
    EXPECT_EQ(type.FindField("value")->get(&p.slider), Json(50.0f));
}

TEST(Slider, PlayerDragLandsNextFrameAndObeysInteractable) {
    Panel p;
    p.slider.onValueChanged.bindings.push_back(Bind(p.settings, "Take", true));
    std::string whyNot;
    // The drag is only queued here, so the value is still 0 until the next frame; 4 is then
    // clamped to 1.
    ASSERT_TRUE(p.ui.SetSlider(p.music, 4.0f, whyNot)) << whyNot;
    EXPECT_EQ(p.slider.Value(), 0.0f);
    p.world.Frame(Frame);
    EXPECT_EQ(p.settings.floats, (std::vector<float>{1.0f}));

    p.slider.interactable = false;
    EXPECT_FALSE(p.ui.SetSlider(p.music, 0.5f, whyNot));
    EXPECT_EQ(whyNot, "slider 'Music' is not interactable");
    EXPECT_FALSE(p.ui.SetSlider(p.settings.Owner(), 0.5f, whyNot));
    EXPECT_EQ(whyNot, "'Settings' has no slider");
    // Made interactable again first, so that the last refusal can only be about the hidden object.
    p.slider.interactable = true;
    p.music.SetActive(false);
    EXPECT_FALSE(p.ui.SetSlider(p.music, 0.5f, whyNot));
    EXPECT_EQ(whyNot, "slider 'Music' is hidden");
}

TEST(Slider, CodeSetsTheValueEvenWhenNotInteractable) {
    Panel p;
    // The flag holds back the player's path through UiSystem, not a SetValue from code.
    p.slider.interactable = false;
    p.slider.SetValue(0.4f);
    EXPECT_EQ(p.slider.Value(), 0.4f);
}

TEST(Slider, NormalizedValueIsTheFractionOfTheRange) {
    Panel p;
    p.slider.minValue = 10;
    p.slider.maxValue = 20;
    p.slider.SetValue(12.5f);
    EXPECT_FLOAT_EQ(p.slider.NormalizedValue(), 0.25f);
    // The first fraction is (12.5 - 10) / (20 - 10) = 0.25. With both bounds at 10 the same
    // division would be by zero, and 0 is expected instead.
    p.slider.maxValue = 10;
    EXPECT_EQ(p.slider.NormalizedValue(), 0.0f);
}

} // namespace
} // namespace engine
