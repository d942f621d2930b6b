#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitive.h"

namespace engine {

// Draws one primitive shape at its object's transform with a shared material. Models are
// trees of objects that each carry one of these.
class MeshRenderer : public Component {
public:
    static constexpr const char* TypeName = "MeshRenderer";
    static void Describe(TypeBuilder<MeshRenderer>& type);

    MeshPrimitive mesh = MeshPrimitive::Box;
    Vector3 size{1.0f, 1.0f, 1.0f}; // extent along the object's X, Y, Z before its scale, world units
    Ref<Material> material;         // null: plain light grey
    Vector2 tiling{1.0f, 1.0f};     // texture repeats across the shape
    bool castShadows = true;
};

} // namespace engine
