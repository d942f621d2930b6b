/*
 * Paints small scenes with UiPainter into a CanvasDrawList and checks the items that come out:
 * their order, colours, corner points, text and textures. Widgets are laid out in reference pixels
 * of a 1920 x 1080 canvas, and the painter scales them to the screen size it is given. Some tests
 * add systems to the world first: UiSystem supplies the pressed state of buttons and AssetLibrary
 * the textures that images name.
 */
#include "engine/core/World.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

GameObject& Widget(World& world, const char* name, Vector2 min, Vector2 size) {
    auto& o = world.CreateObject(name);
    auto& layout = o.AddComponent<RectLayout>();
    layout.anchorMin = layout.anchorMax = layout.pivot = {0, 0};
    layout.anchoredPosition = min;
    layout.sizeDelta = size;
    return o;
}

// Each call uses a new painter and list, so no state carries over between paints, and the items
// are returned by value because the list ends with the call.
std::vector<CanvasItem> Paint(World& world, Vector2 screen = {1920, 1080}) {
    UiPainter painter;
    CanvasDrawList list;
    painter.Paint(world, screen, list);
    return list.Items();
}

TEST(UiPainter, AHigherCanvasLayerIsPaintedOverWidgetsLaterInTheScene) {
    World world;
    auto& dialog = Widget(world, "Dialog", {500, 300}, {900, 500});
    dialog.AddComponent<Image>().color = {0, 0, 1, 1};
    auto& bar = Widget(world, "Bar", {700, 400}, {400, 40});
    bar.AddComponent<Image>().color = {1, 0, 0, 1};
    // The red channel tells the two images apart: the blue dialog gives 0 and the red bar 1, so
    // the list reads as the paint order.
    auto colours = [&] {
        std::vector<float> reds;
        for (const CanvasItem& item : Paint(world))
            reds.push_back(item.color.r);
        return reds;
    };
    EXPECT_EQ(colours(), (std::vector<float>{0, 1})) << "hierarchy order: the bar over the dialog";
    dialog.AddComponent<Canvas>().sortingOrder = 10;
    EXPECT_EQ(colours(), (std::vector<float>{1, 0})) << "the dialog's layer over the bar";
}

TEST(UiPainter, ButtonsLookNormalPressedOrGreyedOut) {
    World world;
    auto& ui = world.AddSystem(std::make_unique<UiSystem>());
    auto& o = Widget(world, "Play", {100, 100}, {200, 80});
    o.AddComponent<Image>().color = {1, 0.5f, 0, 1};
    auto& button = o.AddComponent<Button>();

    auto colour = [&] {
        const auto items = Paint(world);
        // With nothing painted this returns a clear colour, so the checks fail on a value instead
        // of reading past an empty list.
        return items.empty() ? Color::Clear() : items[0].color;
    };
    EXPECT_EQ(colour(), (Color{1, 0.5f, 0, 1}));
    std::string whyNot;
    ASSERT_TRUE(ui.PointerDown(o, whyNot)) << whyNot;
    // The image's red of 1 is multiplied by 0.78 while the button is held; alpha stays as it was.
    EXPECT_NEAR(colour().r, 0.78f, 1e-5f) << "held: darker";
    EXPECT_EQ(colour().a, 1.0f);
    // Lets go of the button first, so the next look comes from interactable alone and not from the
    // press.
    ASSERT_TRUE(ui.CancelPointer(0, {0, 0}));
    button.interactable = false;
    // Green goes from 0.5 to 0.5 * 0.78 = 0.39, and alpha from 1 to 0.5.
    EXPECT_NEAR(colour().g, 0.39f, 1e-5f) << "not interactable: darker";
    EXPECT_NEAR(colour().a, 0.5f, 1e-5f) << "and half transparent";
}

TEST(UiPainter, DrawsInHierarchyOrderScaledToTheScreen) {
    World world;
    auto& panel = Widget(world, "Panel", {0, 0}, {960, 540});
    panel.AddComponent<Image>();
    auto& title = world.CreateObject("Title", &panel);
    auto& layout = title.AddComponent<RectLayout>();
    layout.anchorMin = {0, 0};
    layout.anchorMax = {1, 1};
    // With the anchors on opposite corners of the panel, a zero sizeDelta means exactly the
    // panel's size, 960 x 540.
    layout.sizeDelta = {0, 0};
    auto& text = title.AddComponent<Text>();
    text.text = "Ready";
    text.fontSize = 40;
    text.color = Color::Red();
    text.alignment = TextAlignment::LowerRight;
    Widget(world, "Plain", {1000, 0}, {100, 100}).AddComponent<Button>();

    const auto items = Paint(world, {960, 540}); // half the reference size
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, CanvasItem::Kind::Shape);
    // Point 2 is the corner opposite the origin: 960 * 0.5 = 480 and 540 * 0.5 = 270.
    EXPECT_EQ(items[0].points[2].position, (Vector2{480, 270}));
    EXPECT_EQ(items[1].kind, CanvasItem::Kind::Text);
    EXPECT_EQ(items[1].text, "Ready");
    EXPECT_EQ(items[1].pixelSize, 20.0f) << "font sizes scale with the screen";
    EXPECT_EQ(items[1].boxSize, (Vector2{480, 270}));
    EXPECT_EQ(items[1].anchorX, TextAnchorX::Right);
    EXPECT_EQ(items[1].anchorY, TextAnchorY::Bottom);
    EXPECT_EQ(items[1].color, Color::Red());
    EXPECT_EQ(items[2].color, UiPainter::PlainButton) << "a button without a picture gets the plain look";
}

TEST(UiPainter, ImagesShowTheirTextureAndFill) {
    World world;
    auto& assets = world.AddSystem(std::make_unique<AssetLibrary>());
    auto texture = std::make_unique<Texture>();
    texture->SetName("Gauge");
    std::string error;
    // The library takes over the texture, so the test keeps the returned pointer to compare with
    // the painted item.
    auto* gauge = assets.Add(Texture::AssetKind, std::move(texture), error);
    auto& o = Widget(world, "Cooldown", {0, 0}, {100, 100});
    auto& image = o.AddComponent<Image>();
    image.sprite = "Gauge";
    image.fillMethod = FillMethod::Radial360;
    image.SetFillAmount(0.25f);
    auto items = Paint(world);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].texture, gauge);
    // A quarter of a full turn covers one quadrant of the square, which takes four points.
    EXPECT_EQ(items[0].points.size(), 4u) << "centre, top, corner, right middle";

    image.SetFillAmount(0.0f);
    EXPECT_TRUE(Paint(world).empty());

    image.sprite = "Missing";
    // The fill must be raised again, since at 0 the image paints no item and the missing name
    // would not show. The image is still painted, without a texture.
    image.SetFillAmount(1.0f);
    items = Paint(world);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].texture, nullptr);
    EXPECT_TRUE(world.Log().Contains("no texture or render texture named 'Missing'"));
}

TEST(UiPainter, SlidersShowTheirValueAndAHandleWhenUsable) {
    World world;
    auto& o = Widget(world, "HealthBar", {0, 0}, {400, 40});
    auto& slider = o.AddComponent<Slider>();
    slider.maxValue = 100;
    slider.SetValueWithoutNotify(25);
    slider.interactable = false;
    auto items = Paint(world);
    ASSERT_EQ(items.size(), 2u) << "track and fill, no handle";
    EXPECT_EQ(items[0].color, UiPainter::SliderTrack);
    const float fillWidth = items[1].points[2].position.x - items[1].points[0].position.x;
    // The fill is inset by 4 at both ends, leaving 392, and 25 of 100 fills a quarter of that: 98.
    // This relies on minValue being 0 by default.
    EXPECT_NEAR(fillWidth, (400 - 2 * 4) * 0.25f, 1e-3f);
    slider.interactable = true;
    EXPECT_EQ(Paint(world).size(), 3u);
}

} // namespace
} // namespace engine
