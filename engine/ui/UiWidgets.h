#pragma once

#include "engine/core/Vector2.h"
#include "engine/ui/UiRect.h"

#include <cstddef>
#include <vector>

namespace engine {

class GameObject;
class World;

// One object on the canvas: an active object with a RectLayout, where it lies.
struct UiWidget {
    GameObject* object = nullptr;
    UiRect rect;   // reference pixels of the canvas
    int layer = 0; // drawing layer (see Canvas)
};

// What a pointer at some point falls on.
struct UiHit {
    GameObject* top = nullptr;      // the topmost widget there that catches pointers, or null
    GameObject* receiver = nullptr; // the object that takes the press: `top` or a parent of it; null when
                                    // `top` blocks the pointer without taking it (a panel)
};

// Where an object comes (or would come, once shown) in drawing order: first its layer (the
// sortingOrder of the nearest enabled Canvas at or above it, else 0), then its place in the
// hierarchy (sibling indices from the scene roots down: an ancestor before its descendants).
// Smaller is drawn first.
struct UiDrawOrder {
    int layer = 0;
    std::vector<std::size_t> path;

    auto operator<=>(const UiDrawOrder&) const = default;
};
UiDrawOrder DrawOrderOf(const GameObject& object);

// The canvas's widgets in drawing order: layer by layer (see Canvas), and in each layer the
// scene roots in order, each object before its children, children in order; later widgets
// are drawn over earlier ones.
std::vector<UiWidget> CollectWidgets(const World& world, const UiRect& canvas);

// The pointer at `point` (reference pixels) goes to the last-drawn widget under it that
// catches pointers (an enabled Image, Button, Slider or pointer handler; texts let it
// through), and from there to the nearest object up the tree that takes presses (an
// enabled Button or pointer handler, or a usable Slider).
UiHit HitTest(const std::vector<UiWidget>& widgets, Vector2 point);

} // namespace engine
