/*
 * Checks the polygon that FillShape cuts out of a rectangle for a fill method and amount. Most
 * checks compare areas, which hold however the outline is split into points; a separate test pins
 * down where the radial sweep starts and which way it turns.
 */
#include "engine/ui/UiFill.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Area of the fan around points[0].
float Area(const std::vector<CanvasVertex>& fan) {
    float area = 0;
    // Adds up the triangles (0, i, i + 1), each half of a cross product. The absolute value makes
    // the winding irrelevant, and fewer than three points give 0.
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        const Vector2 a = fan[i].position - fan[0].position, b = fan[i + 1].position - fan[0].position;
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

struct FillCase {
    const char* name;
    FillMethod method;
    float amount;
    Vector2 size;
    float area;
};

TEST(FillShape, ShowsThePartOfTheRectangleTheAmountAsks) {
    // At an eighth the sweep covers 45 degrees, leaving the triangle of centre, top middle and
    // corner: 50 * 50 / 2 = 1250.
    const std::vector<FillCase> cases = {
        {"none ignores the amount", FillMethod::None, 0.2f, {100, 50}, 5000},
        {"horizontal", FillMethod::Horizontal, 0.25f, {100, 50}, 1250},
        {"vertical", FillMethod::Vertical, 0.5f, {100, 50}, 2500},
        {"radial quarter is the top-right quarter", FillMethod::Radial360, 0.25f, {100, 100}, 2500},
        {"radial half is the right half", FillMethod::Radial360, 0.5f, {100, 100}, 5000},
        {"radial eighth reaches the corner", FillMethod::Radial360, 0.125f, {100, 100}, 1250},
        {"radial three quarters", FillMethod::Radial360, 0.75f, {100, 100}, 7500},
        {"radial full", FillMethod::Radial360, 1.0f, {80, 40}, 3200},
        {"above 1 counts as 1", FillMethod::Horizontal, 3.0f, {10, 10}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The origin is not zero, so texture coordinates that forgot to subtract it would fail
        // below.
        const auto fan = FillShape({10, 20}, c.size, c.method, c.amount);
        EXPECT_NEAR(Area(fan), c.area, c.area * 1e-4f);
        for (const CanvasVertex& v : fan) {
            // Texture coordinates follow the position: the picture is cut, not squeezed.
            EXPECT_NEAR(v.uv.x, (v.position.x - 10) / c.size.x, 1e-5f);
            EXPECT_NEAR(v.uv.y, (v.position.y - 20) / c.size.y, 1e-5f);
        }
    }
}

TEST(FillShape, RadialSweepsClockwiseFromTheTop) {
    // A sliver just past 0 lies right of the top middle, not left of it.
    const auto fan = FillShape({0, 0}, {100, 100}, FillMethod::Radial360, 0.05f);
    // Stops the test here if the fan is too short for the indexing that follows.
    ASSERT_GE(fan.size(), 3u);
    EXPECT_EQ(fan[0].position, (Vector2{50, 50}));
    EXPECT_EQ(fan[1].position, (Vector2{50, 100}));
    // 0.05 of a turn is 18 degrees, short of the corner at 45, so the last point is still on the
    // top edge, near x = 50 + 50 * tan(18°) = 66.
    EXPECT_GT(fan.back().position.x, 50.0f);
    EXPECT_NEAR(fan.back().position.y, 100.0f, 1e-4f);
}

TEST(FillShape, NothingShowsAtZeroOrOnAnEmptyRectangle) {
    // None is left out because it ignores the amount and would show the whole rectangle.
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360})
        EXPECT_TRUE(FillShape({0, 0}, {10, 10}, m, 0.0f).empty());
    // An amount that is not a number must count as nothing to show.
    EXPECT_TRUE(FillShape({0, 0}, {10, 10}, FillMethod::Radial360, std::nanf("")).empty());
    // None with amount 1 leaves the zero width as the only reason for an empty result.
    EXPECT_TRUE(FillShape({0, 0}, {0, 10}, FillMethod::None, 1.0f).empty());
}

} // namespace
} // namespace engine
