/*
 * Turns a rectangle, a fill method and an amount into the vertices of a fan. Straight fills
 * shorten the rectangle and its texture coordinates by the same share, so the picture is cropped
 * and not squeezed. The radial fill starts at the centre, passes the corners already swept and
 * ends on the border at the final angle.
 */
#include "engine/ui/UiFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

std::vector<CanvasVertex> Rect(Vector2 min, Vector2 size, Vector2 uvMax) {
    const Vector2 max = min + size;
    return {{min, {0, 0}}, {{min.x, max.y}, {0, uvMax.y}}, {max, uvMax}, {{max.x, min.y}, {uvMax.x, 0}}};
}

} // namespace

std::vector<CanvasVertex> FillShape(Vector2 min, Vector2 size, FillMethod method, float amount) {
    if (size.x <= 0.0f || size.y <= 0.0f)
        return {};
    // NaN is caught first because std::clamp would let it through.
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    switch (method) {
    case FillMethod::None:
        return Rect(min, size, {1, 1});
    case FillMethod::Horizontal:
        return amount <= 0.0f ? std::vector<CanvasVertex>{}
                              : Rect(min, {size.x * amount, size.y}, {amount, 1});
    case FillMethod::Vertical:
        return amount <= 0.0f ? std::vector<CanvasVertex>{}
                              : Rect(min, {size.x, size.y * amount}, {1, amount});
    case FillMethod::Radial360:
        break;
    }
    if (amount <= 0.0f)
        return {};
    const Vector2 half = size * 0.5f;
    const Vector2 centre = min + half;
    auto point = [&](Vector2 p) {
        return CanvasVertex{p, {(p.x - min.x) / size.x, (p.y - min.y) / size.y}};
    };
    // Where the ray from the centre at `angle` (clockwise from straight up) leaves the rectangle.
    auto edge = [&](float angle) {
        const Vector2 d{std::sin(angle), std::cos(angle)};
        // A direction almost parallel to a side gets a huge distance instead of a division by
        // zero, so the other axis decides.
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return point(centre + d * std::min(tx, ty));
    };
    const float end = amount * 2.0f * Pi;
    const float corner = std::atan2(half.x, half.y); // angle of the top-right corner
    const Vector2 max = min + size;
    // Listed by rising angle, so the fan's points follow each other clockwise.
    const std::pair<float, Vector2> corners[4] = {{corner, max},
                                                  {Pi - corner, {max.x, min.y}},
                                                  {Pi + corner, min},
                                                  {2.0f * Pi - corner, {min.x, max.y}}};
    std::vector<CanvasVertex> fan{point(centre), point({centre.x, max.y})};
    // A square at 0.25 ends at pi/2: only the top-right corner, at pi/4, is passed, and the last
    // point is the middle of the right side. At 1 all four are passed and the fan closes at the
    // top.
    for (const auto& [angle, at] : corners)
        if (angle < end)
            fan.push_back(point(at));
    fan.push_back(edge(end));
    return fan;
}

} // namespace engine
