#pragma once

#include "engine/core/Vector2.h"

namespace engine {

// One press or release of a finger or the mouse on a widget.
struct PointerEvent {
    Vector2 position;  // reference pixels (1920x1080 canvas), origin bottom-left
    int pointerId = 0; // which finger; 0 for the mouse and for scripted presses
};

} // namespace engine
