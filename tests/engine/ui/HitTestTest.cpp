/*
 * Builds small widget trees in a World, flattens them with CollectWidgets against a 1920 x 1080
 * canvas and asks HitTest what lies under a point. The list runs from the widget drawn first to
 * the one drawn last, so its order also decides who gets the pointer. A hit has two answers: the
 * topmost widget that catches the point, and the object that takes the press, which may be an
 * ancestor of the first or null. The tests gather the list again after a scene change instead of
 * reusing an old one.
 */
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiWidgets.h"
#include "tests/engine/ui/Receiver.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// With both anchors on one point the parent's size does not stretch the widget, so sizeDelta is
// its full size; with the pivot on the same corner, anchoredPosition is its lower-left corner.
GameObject& Widget(World& world, const char* name, UiRect rect, GameObject* parent = nullptr) {
    auto& o = world.CreateObject(name, parent);
    auto& layout = o.AddComponent<RectLayout>();
    // Anchored at the parent's lower-left corner, so `rect` is relative to the parent.
    layout.anchorMin = layout.anchorMax = layout.pivot = {0, 0};
    layout.anchoredPosition = rect.min;
    layout.sizeDelta = rect.size;
    return o;
}

// Inside this namespace the constant hides the component class of the same name, so the tests
// below must write engine::Canvas to add that component.
const UiRect Canvas{{0, 0}, {1920, 1080}};

TEST(UiWidgets, CollectsActiveWidgetsParentsFirstInHierarchyOrder) {
    World world;
    auto& menu = Widget(world, "Menu", {{100, 100}, {500, 500}});
    Widget(world, "Play", {{10, 10}, {100, 50}}, &menu);
    auto& group = world.CreateObject("Group", &menu); // no layout: its children use Menu's
    Widget(world, "Quit", {{10, 100}, {100, 50}}, &group);
    Widget(world, "Hidden", {{0, 0}, {10, 10}}).SetActive(false);
    Widget(world, "Overlay", {{0, 0}, {1920, 1080}});

    std::vector<std::string> names;
    for (const UiWidget& w : CollectWidgets(world, Canvas))
        names.push_back(w.object->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Menu", "Play", "Quit", "Overlay"}));
    // Group has no rectangle of its own, so Quit is placed against Menu: 100 + 10 = 110 across and
    // 100 + 100 = 200 up.
    EXPECT_EQ(CollectWidgets(world, Canvas)[2].rect, (UiRect{{110, 200}, {100, 50}}));
}

TEST(UiWidgets, ThePointerGoesToTheTopmostWidgetThatCatchesIt) {
    World world;
    auto& back = Widget(world, "Back", {{0, 0}, {400, 400}});
    back.AddComponent<Image>();
    auto& button = Widget(world, "Button", {{50, 50}, {200, 100}});
    button.AddComponent<Image>();
    button.AddComponent<Button>();
    auto& label = Widget(world, "Label", {{0, 0}, {200, 100}}, &button);
    label.AddComponent<Text>().text = "Go";
    auto& icon = Widget(world, "Icon", {{10, 10}, {30, 30}}, &button);
    icon.AddComponent<Image>();
    auto& slider = Widget(world, "Volume", {{50, 300}, {300, 40}});
    slider.AddComponent<Slider>();
    auto& pad = Widget(world, "Pad", {{500, 0}, {300, 300}});
    pad.AddComponent<uitest::Receiver>();

    struct Case {
        const char* name;
        Vector2 point;
        GameObject* top;
        GameObject* receiver;
    };
    // The button and its label both cover x 50..250, y 50..150, so (150, 100) shows that text does
    // not catch the pointer. The icon covers 60..90 both ways, so (70, 70) hits it and the press
    // climbs to its parent. The slider lies inside Back's square but comes later in the list, so
    // it wins.
    const std::vector<Case> cases = {
        {"a button under its text label", {150, 100}, &button, &button},
        {"a picture on a button hands the press to the button", {70, 70}, &icon, &button},
        {"a plain panel catches the pointer but takes nothing", {20, 20}, &back, nullptr},
        {"a slider", {100, 320}, &slider, &slider},
        {"a pointer handler without a picture", {600, 100}, &pad, &pad},
        {"empty canvas", {1500, 900}, nullptr, nullptr},
    };
    const auto widgets = CollectWidgets(world, Canvas);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UiHit hit = HitTest(widgets, c.point);
        EXPECT_EQ(hit.top, c.top);
        EXPECT_EQ(hit.receiver, c.receiver);
    }
}

TEST(UiWidgets, APanelDrawnOverAButtonBlocksItUntilHidden) {
    World world;
    auto& button = Widget(world, "Play", {{100, 100}, {200, 100}});
    button.AddComponent<Button>();
    auto& dialog = Widget(world, "Dialog", {{0, 0}, {1920, 1080}});
    dialog.AddComponent<Image>().color = {0, 0, 0, 0.5f};
    // The half-transparent image still catches the point, and nothing on the dialog takes a press,
    // so the receiver is null.
    EXPECT_EQ(HitTest(CollectWidgets(world, Canvas), {150, 150}).receiver, nullptr);
    dialog.GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(HitTest(CollectWidgets(world, Canvas), {150, 150}).receiver, &button)
        << "a disabled image lets it through";
    dialog.GetComponent<Image>()->SetEnabled(true);
    dialog.SetActive(false);
    EXPECT_EQ(HitTest(CollectWidgets(world, Canvas), {150, 150}).receiver, &button);
    button.GetComponent<Button>()->interactable = false;
    EXPECT_EQ(HitTest(CollectWidgets(world, Canvas), {150, 150}).receiver, &button)
        << "a greyed button still takes the press (and does not click)";
}

// A HUD canvas whose dialog draws in a layer of its own, and a level's bar added after the
// canvas in the scene, lying under the dialog's button.
TEST(UiWidgets, ACanvasLayerDrawsOverLaterWidgetsAndTakesThePointerThere) {
    World world;
    auto& hud = Widget(world, "Hud", {{0, 0}, {1920, 1080}});
    auto& health = Widget(world, "Health", {{0, 1000}, {400, 40}}, &hud);
    auto& dialog = Widget(world, "Dialog", {{500, 300}, {900, 500}}, &hud);
    dialog.AddComponent<Image>();
    auto& layer = dialog.AddComponent<engine::Canvas>();
    layer.sortingOrder = 10;
    auto& ok = Widget(world, "Ok", {{300, 50}, {300, 100}}, &dialog);
    ok.AddComponent<Image>();
    ok.AddComponent<Button>();
    auto& level = world.CreateObject("Level");
    // The bar covers x 750..1150, y 360..400. Ok starts at 500 + 300 = 800 and 300 + 50 = 350, so
    // it covers x 800..1100, y 350..450, and (900, 380) is on both.
    auto& bar = Widget(world, "Bar", {{750, 360}, {400, 40}}, &level);
    bar.AddComponent<Slider>().interactable = false; // catches the pointer, takes nothing

    auto names = [&] {
        std::vector<std::string> out;
        for (const UiWidget& w : CollectWidgets(world, Canvas))
            out.push_back(w.object->Name());
        return out;
    };
    const Vector2 onBoth{900, 380};
    EXPECT_EQ(names(), (std::vector<std::string>{"Hud", "Health", "Bar", "Dialog", "Ok"}));
    EXPECT_EQ(HitTest(CollectWidgets(world, Canvas), onBoth).receiver, &ok);
    EXPECT_LT(DrawOrderOf(bar), DrawOrderOf(ok));
    EXPECT_LT(DrawOrderOf(health), DrawOrderOf(bar)) << "one layer: hierarchy order";

    // With its canvas disabled the dialog falls back to scene order, where Level comes after Hud.
    layer.SetEnabled(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"Hud", "Health", "Dialog", "Ok", "Bar"}));
    EXPECT_EQ(HitTest(CollectWidgets(world, Canvas), onBoth).top, &bar) << "hierarchy order again";
    EXPECT_EQ(HitTest(CollectWidgets(world, Canvas), onBoth).receiver, nullptr);
    EXPECT_LT(DrawOrderOf(ok), DrawOrderOf(bar));

    // The nearest canvas decides: a panel inside the dialog may go under everything.
    layer.SetEnabled(true);
    // Ok leaves the dialog's layer for its own at -1, so it is drawn before the widgets that have
    // no canvas, and the dialog's image now catches the point.
    ok.AddComponent<engine::Canvas>().sortingOrder = -1;
    EXPECT_EQ(names(), (std::vector<std::string>{"Ok", "Hud", "Health", "Bar", "Dialog"}));
    EXPECT_EQ(HitTest(CollectWidgets(world, Canvas), onBoth).top, &dialog);
}

} // namespace
} // namespace engine
