#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace minimap {

// The map in the corner of the screen. It follows one scene object; nothing is drawn yet.
class Minimap : public engine::Component {
public:
    static constexpr const char* TypeName = "Minimap";
    static void Describe(engine::TypeBuilder<Minimap>& type);

    engine::Ref<engine::GameObject> target; // the object the map is centred on; may be absent

    // Follows `newTarget` from now on (absent: follows nothing).
    void SetTarget(engine::Ref<engine::GameObject> newTarget);
};

} // namespace minimap
