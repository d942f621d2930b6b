#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace minimap {

// The icon of its object on the minimap.
class MinimapMarker : public engine::Component {
public:
    static constexpr const char* TypeName = "MinimapMarker";
    static void Describe(engine::TypeBuilder<MinimapMarker>& type);

    bool hidden = false; // a hidden marker stays on its object but is not shown on the map

    // Takes the marker off its object for good (at the end of the frame).
    void Remove();
    // Keeps the marker but stops showing it.
    void Hide();
};

} // namespace minimap
