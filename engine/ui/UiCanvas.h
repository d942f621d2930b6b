#pragma once

#include "engine/core/Vector2.h"
#include "engine/ui/UiRect.h"

namespace engine {

// How the reference canvas meets a real screen. Widgets keep their shape and their size
// relative to the screen height (or width, on screens narrower than 16:9); the canvas grows
// along the other axis, so layouts anchored to the edges stay at the edges from 4:3 to 21:9.
struct UiCanvas {
    Vector2 screenSize; // pixels
    float scale = 1.0f; // screen pixels per reference pixel
    Vector2 size;       // reference pixels, at least 1920 x 1080

    // The canvas of a screen `width` x `height` pixels (each raised to 1).
    static UiCanvas ForScreen(float width, float height);

    UiRect Root() const { return {{0, 0}, size}; }
    // Screen pixels (origin bottom-left) to reference pixels and back.
    Vector2 ToCanvas(Vector2 screen) const { return screen / scale; }
    Vector2 ToScreen(Vector2 canvas) const { return canvas * scale; }
};

} // namespace engine
