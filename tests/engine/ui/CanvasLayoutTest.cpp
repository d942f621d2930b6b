/*
 * Checks how a screen size turns into a canvas and how anchored rectangles are placed on it. The
 * canvas is at least 1920 by 1080 units and grows along one side when the screen's shape differs.
 */
#include "engine/core/World.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiCanvas.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct ScreenCase {
    const char* name;
    float width, height;
    float scale;
    Vector2 canvas;
};

TEST(UiCanvas, KeepsWidgetShapesAndGrowsAlongTheLongerSide) {
    // The expected scale is the smaller of width / 1920 and height / 1080. For 1024x768 these are
    // 0.533 and 0.711, so the width decides and the canvas height becomes 768 / 0.533 = 1440.
    const std::vector<ScreenCase> cases = {
        {"16:9 reference", 1920, 1080, 1.0f, {1920, 1080}},
        {"16:9 small", 640, 360, 1.0f / 3, {1920, 1080}},
        {"21:9", 2520, 1080, 1.0f, {2520, 1080}},
        {"21:9 phone", 2400, 1080, 1.0f, {2400, 1080}},
        {"4:3 tablet", 1024, 768, 1024.0f / 1920, {1920, 1440}},
        {"zero size is a 1x1 square", 0, 0, 1.0f / 1920, {1920, 1920}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UiCanvas canvas = UiCanvas::ForScreen(c.width, c.height);
        EXPECT_NEAR(canvas.scale, c.scale, 1e-5f);
        EXPECT_NEAR(canvas.size.x, c.canvas.x, 0.5f);
        EXPECT_NEAR(canvas.size.y, c.canvas.y, 0.5f);
        // The far corner of the canvas must land on the far corner of the screen, and convert
        // back.
        const Vector2 corner = canvas.ToScreen(canvas.size);
        EXPECT_NEAR(corner.x, canvas.screenSize.x, 0.01f);
        EXPECT_NEAR(canvas.ToCanvas(corner).y, canvas.size.y, 0.01f);
    }
}

TEST(RectLayout, EdgeAnchoredWidgetsFollowTheEdgesOfAWiderCanvas) {
    World world;
    auto& panel = world.CreateObject("Panel");
    auto& layout = panel.AddComponent<RectLayout>();
    layout.anchorMin = layout.anchorMax = layout.pivot = {1, 1}; // top-right corner
    layout.anchoredPosition = {-20, -20};
    layout.sizeDelta = {200, 100};
    auto& child = world.CreateObject("Fill", &panel);
    auto& fill = child.AddComponent<RectLayout>();
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    fill.sizeDelta = {-10, -10};

    // The right edge is 1920 - 20 = 1900, so x is 1900 - 200 = 1700; likewise y is 1080 - 20 - 100
    // = 960.
    EXPECT_EQ(layout.CanvasRect(), (UiRect{{1700, 960}, {200, 100}})) << "on the reference canvas";
    const UiRect wide{{0, 0}, {2520, 1080}};
    EXPECT_EQ(layout.CanvasRect(wide), (UiRect{{2300, 960}, {200, 100}}));
    // Stretched over its parent and 10 units smaller, the child is inset by 5 on each side: 2300 +
    // 5 and 200 - 10.
    EXPECT_EQ(fill.CanvasRect(wide), (UiRect{{2305, 965}, {190, 90}})) << "children follow their parent";
    EXPECT_EQ(fill.ParentRect(wide), layout.CanvasRect(wide));
}

} // namespace
} // namespace engine
