#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

#include <map>

namespace engine {

class GameObject;
class Slider;
class UiSystem;
class World;
struct UiCanvas;

// Turns real pointers (the mouse, fingers) at canvas points into the UiSystem's widget
// actions: a press goes to the widget under the pointer (UiWidgets' hit test), a slider
// follows the pointer while it is held, and the release clicks only over the pressed widget.
class UiPointerInput {
public:
    // Returns the object the press went to, or null (nothing there, or a panel that blocks).
    GameObject* Down(World& world, UiSystem& ui, const UiCanvas& canvas, int pointerId, Vector2 screenPoint);
    void Move(World& world, UiSystem& ui, const UiCanvas& canvas, int pointerId, Vector2 screenPoint);
    void Up(World& world, UiSystem& ui, const UiCanvas& canvas, int pointerId, Vector2 screenPoint);
    // Lets go of every pointer without clicking (the window lost focus).
    void CancelAll(UiSystem& ui);

    // The value a slider of `rect` takes for a pointer at canvas point `point`: left edge
    // minValue, right edge maxValue.
    static float SliderValueAt(const Slider& slider, float rectMinX, float rectWidth, float pointX);

private:
    std::map<int, Ref<Slider>> dragging_;
    std::map<int, Vector2> lastPoint_; // canvas points of held pointers
};

} // namespace engine
