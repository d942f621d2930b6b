/*
 * Registers the canvas's drawing layer as a reflected field.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Reflection.h"

namespace engine {

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Field("sortingOrder", &Canvas::sortingOrder);
}

} // namespace engine
