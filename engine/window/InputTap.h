#pragma once

#include "engine/core/Vector2.h"
#include "engine/input/Input.h"

#include <functional>
#include <string>

namespace engine {

// What a real pointer did, as the window hands it to the widgets.
enum class PointerAction { Down, Move, Up, CancelAll };

// Everything the window hands to the game between two frames, in the order it does, so a
// recording of it plays the session back exactly. Each hook may be unset. Positions are
// drawable pixels from the bottom-left corner.
struct InputTap {
    std::function<void(const std::string& key, bool down)> key;          // as Input::QueueKey
    std::function<void(Vector2 delta)> mouseMove;                        // as Input::QueueMouseMove
    std::function<void(int finger, TouchPhase phase, Vector2 at)> touch; // as Input::QueueTouch
    // To the widgets (UiPointerInput) on the canvas of the current drawable size; `at` is
    // unused for CancelAll.
    std::function<void(PointerAction action, int pointer, Vector2 at)> pointer;
};

} // namespace engine
