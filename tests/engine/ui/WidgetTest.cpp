/*
 * Checks the widgets' own rules without opening a window: limits on the fill amount, named choices
 * in fields, placement by anchors, and registration of the types. Field tests go through the
 * TypeOf lookup and the field's set and get functions, which return an empty string on success and
 * a message on refusal. Layout tests fill in a RectLayout and compare the rectangle it computes in
 * canvas units, with y growing upward.
 */
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>
#include <limits>

namespace engine {
namespace {

// The fields set here hold numbers and named choices, not objects, so no lookup should ever be
// needed.
struct NoRefs : RefResolver {
    GameObject* ResolveObject(const Json&, std::string& error) override {
        error = "none";
        return nullptr;
    }
};

TEST(Image, FillAmountIsClampedToZeroToOne) {
    // NaN lies neither below nor above a limit, so it needs a result of its own, which is 0.
    // Infinity is limited to 1 like any other large number.
    const std::vector<std::pair<float, float>> cases = {{0.25f, 0.25f},
                                                        {0.0f, 0.0f},
                                                        {1.0f, 1.0f},
                                                        {-0.5f, 0.0f},
                                                        {1.5f, 1.0f},
                                                        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                                        {std::numeric_limits<float>::infinity(), 1.0f}};
    World world;
    Image& image = world.CreateObject("Fill").AddComponent<Image>();
    // A new image is full before anything sets it.
    EXPECT_EQ(image.FillAmount(), 1.0f);
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        image.SetFillAmount(input);
        EXPECT_EQ(image.FillAmount(), expected);
    }
    NoRefs refs;
    // A value that comes in through the field must obey the same limit as SetFillAmount: 2.5 reads
    // back as 1.
    EXPECT_EQ(TypeOf<Image>().FindField("fillAmount")->set(&image, 2.5, refs), "");
    EXPECT_EQ(image.FillAmount(), 1.0f);
}

TEST(Widgets, NamedChoicesReadAndWriteAsTextAndRefuseOthers) {
    World world;
    GameObject& o = world.CreateObject("Label");
    Text& text = o.AddComponent<Text>();
    Image& image = o.AddComponent<Image>();
    NoRefs refs;
    const FieldInfo& alignment = *TypeOf<Text>().FindField("alignment");
    EXPECT_EQ(alignment.set(&text, "center", refs), "");
    EXPECT_EQ(text.alignment, TextAlignment::Center);
    EXPECT_EQ(alignment.get(&text), Json("center"));
    EXPECT_EQ(
        alignment.set(&text, "middle", refs),
        "expected one of upperLeft, upperCenter, upperRight, middleLeft, center, middleRight, lowerLeft, "
        "lowerCenter, lowerRight, got string \"middle\"");
    // A plain number is refused as well, so an enum's index is no substitute for its name. The
    // first 19 characters are enough to recognise the message, and the earlier choice must survive
    // both refusals.
    EXPECT_EQ(alignment.set(&text, 4, refs).substr(0, 19), "expected one of upp");
    EXPECT_EQ(text.alignment, TextAlignment::Center);

    const FieldInfo& fill = *TypeOf<Image>().FindField("fillMethod");
    EXPECT_EQ(fill.set(&image, "radial360", refs), "");
    EXPECT_EQ(image.fillMethod, FillMethod::Radial360);
}

// The expected rectangle is written as its minimum corner, then its size.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    UiRect expected;
};

TEST(RectLayout, PlacesWidgetsOnTheReferenceCanvas) {
    // The canvas is 1920 by 1080. In the second case the anchor (960, 540) plus (100, -50) puts
    // the pivot at (1060, 490), and half of 200 by 80 back from there is (960, 450). Where the
    // anchors differ, the size is added to the span between them: 1920 - 20 = 1900 and 1080 - 20 =
    // 1060, which leaves a margin of 10 on each side.
    const std::vector<LayoutCase> cases = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {{910, 490}, {100, 100}}},
        {"offset from the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, -50},
         {200, 80},
         {{960, 450}, {200, 80}}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {{10, 10}, {1900, 1060}}},
        {"bottom-left corner, pivot at its corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {30, 40},
         {300, 100},
         {{30, 40}, {300, 100}}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {{0, 960}, {1920, 120}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto& layout = world.CreateObject("Widget").AddComponent<RectLayout>();
        layout.anchorMin = c.anchorMin;
        layout.anchorMax = c.anchorMax;
        layout.pivot = c.pivot;
        layout.anchoredPosition = c.position;
        layout.sizeDelta = c.size;
        EXPECT_EQ(layout.CanvasRect(), c.expected);
    }
}

TEST(RectLayout, AnchorsReferToTheNearestParentLayout) {
    World world;
    GameObject& panel = world.CreateObject("Panel");
    auto& outer = panel.AddComponent<RectLayout>();
    outer.sizeDelta = {200, 100};                            // (860, 490) to (1060, 590)
    // It stands between the two layouts, so the search for a parent layout has to pass over it.
    GameObject& group = world.CreateObject("Group", &panel); // no layout of its own
    auto& close = world.CreateObject("Close", &group).AddComponent<RectLayout>();
    // The widget's top-right corner sits on the panel's, at (1060, 590). Going back 50 by 20 from
    // there gives (1010, 570).
    close.anchorMin = close.anchorMax = close.pivot = {1, 1};
    close.sizeDelta = {50, 20};
    EXPECT_EQ(close.CanvasRect(), (UiRect{{1010, 570}, {50, 20}}));
}

TEST(UiTypes, RegistersTheWidgetsForSceneFiles) {
    World world;
    RegisterUiTypes(world);
    for (const char* name : {"Button", "Slider", "Text", "Image", "RectLayout"}) {
        SCOPED_TRACE(name);
        const TypeInfo* type = world.Types().Find(name);
        // An assertion, because the next line reads through the pointer. Being found by name is
        // not enough: the type also needs a create function to make a component from that name.
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->create);
    }
    EXPECT_NE(world.Types().Find("Button")->FindField("onClick"), nullptr);
    EXPECT_NE(world.Types().Find("Slider")->FindOperation("SetValue"), nullptr);
}

} // namespace
} // namespace engine
