#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <vector>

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
    // The sky drawn behind cameras that clear to it, and the distance fog, which fades far
    // surfaces into the horizon's colour.
    Color skyZenith{0.30f, 0.52f, 0.85f, 1.0f};  // straight up
    Color skyHorizon{0.78f, 0.85f, 0.92f, 1.0f}; // at the horizon; the fog's colour
    Color skyGround{0.42f, 0.40f, 0.37f, 1.0f};  // below the horizon
    float fogDensity = -1.0f; // per world unit (0: no fog); below 0: the renderer's default

    void OnEnable() override;  // joins the RenderSystem's lights
    void OnDisable() override; // leaves them

    // The light that shines, or null. A world with a RenderSystem answers from the list it
    // keeps in scene order; the search is made anew only after the scene's hierarchy changed.
    static Light* Main(const World& world);
    // The first active, enabled one of `lights`, or null.
    static Light* FirstShining(const std::vector<Light*>& lights);
};

} // namespace engine
