#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

#include <string>
#include <vector>

namespace engine {
template <class T> class TypeBuilder;
}

namespace minimap {

// The map in the corner of the screen. A camera looking straight down (`mapCamera`, drawing
// into the picture the map's image shows) hangs `height` above the followed object and turns
// with its heading, so the way ahead is always up on the map. Markers show on it as icons on
// `iconLayer`, a layer only the map camera draws.
class Minimap : public engine::Component {
public:
    static constexpr const char* TypeName = "Minimap";
    static void Describe(engine::TypeBuilder<Minimap>& type);

    engine::Ref<engine::GameObject> target;       // the object the map is centred on; may be absent
    engine::Ref<engine::GameObject> mapCamera;    // the looking-down camera; absent: no drawn map
    float height = 80.0f;                         // world units above the target
    bool turnWithTarget = true;                   // heading up; false: north (+Z) up
    int iconLayer = 9;                            // layer of the markers' icons, 0..31
    engine::Ref<engine::Material> markerMaterial; // icons of mission points and the rest
    engine::Ref<engine::Material> enemyMaterial;  // icons of objects with an enemy tag
    std::vector<std::string> enemyTags;           // tags whose objects are opponents
    float iconSize = 5.0f;                        // icon diameter, world units

    // Follows `newTarget` from now on (absent: follows nothing).
    void SetTarget(engine::Ref<engine::GameObject> newTarget);

    // The icon material for an object tagged `tag`.
    engine::Material* MaterialFor(const std::string& tag) const;
    // The heading (degrees about +Y, 0 along +Z) the map turns to for a forward direction.
    static float HeadingOf(engine::Vector3 forward);

    void LateUpdate() override;
};

} // namespace minimap
