#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class World;

// The sun: a directional light shining along its object's +Z, with the scene's ambient
// light. The first active, enabled one lights the scene; without one a default sun shines
// from above and behind the viewer's left shoulder.
class Light : public Component {
public:
    static constexpr const char* TypeName = "Light";
    static void Describe(TypeBuilder<Light>& type);

    Color color = Color::White();
    float intensity = 1.0f;                         // multiplies color, 0 or more
    Color ambientSky{0.42f, 0.46f, 0.55f, 1.0f};    // ambient light on surfaces facing up
    Color ambientGround{0.22f, 0.20f, 0.18f, 1.0f}; // ambient light on surfaces facing down
    bool shadows = true;                            // objects cast shadows from this light

    // The light that shines, or null.
    static Light* Main(const World& world);
};

} // namespace engine
