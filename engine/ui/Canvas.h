#pragma once

#include "engine/core/Component.h"

namespace engine {

template <class T> class TypeBuilder;

// Gives the widgets under its object (itself included) a drawing layer of their own: a layer
// with a higher `sortingOrder` is drawn over a lower one, and takes pointers before it,
// wherever the objects stand in the hierarchy. So a scene's dialogs stay over widgets that
// other objects add later in the scene (a level's own bars and panels). A widget belongs to
// the nearest enabled Canvas at or above it, and one under none is in layer 0; within a
// layer, widgets keep hierarchy order.
class Canvas : public Component {
public:
    static constexpr const char* TypeName = "Canvas";
    static void Describe(TypeBuilder<Canvas>& type);

    int sortingOrder = 0; // drawing layer; higher is drawn later (on top)
};

} // namespace engine
