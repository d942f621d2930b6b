#pragma once

#include "engine/ui/PointerEvent.h"

namespace engine {

// Implemented by any component that wants presses and releases on its object
// (`class Joystick : public Component, public PointerHandler`). Only active, enabled
// components receive them. The release goes to the object that got the press.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
};

} // namespace engine
