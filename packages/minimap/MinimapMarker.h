#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace minimap {

// The icon of its object on the minimap: a flat dot `iconHeight` above the object, on the
// scene minimap's icon layer, in its colour for the object's tag (or `material`). It goes
// with its object (hidden with it, gone with it).
class MinimapMarker : public engine::Component {
public:
    static constexpr const char* TypeName = "MinimapMarker";
    static void Describe(engine::TypeBuilder<MinimapMarker>& type);

    bool hidden = false;                    // a hidden marker stays on its object but is not shown on the map
    engine::Ref<engine::Material> material; // absent: the minimap's colour for the object's tag
    float iconHeight = 30.0f;               // world units above the object, over roofs and trees

    // Takes the marker off its object for good (at the end of the frame).
    void Remove();
    // Keeps the marker but stops showing it.
    void Hide();

    // The icon object on the map (null before Start, without a minimap, or once removed).
    engine::GameObject* Icon() const { return icon_.Get(); }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::GameObject> icon_;
};

} // namespace minimap
