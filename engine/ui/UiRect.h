#pragma once

#include "engine/core/Vector2.h"

namespace engine {

// An axis-aligned rectangle on the UI canvas, in reference pixels, origin bottom-left.
struct UiRect {
    Vector2 min;  // lower-left corner
    Vector2 size; // width, height

    constexpr Vector2 Max() const { return min + size; }
    constexpr Vector2 Center() const { return min + size * 0.5f; }
    friend constexpr bool operator==(const UiRect&, const UiRect&) = default;
};

} // namespace engine
