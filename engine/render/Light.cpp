/*
 * Describes the light's fields for reflection, ties its enabling and disabling to the
 * RenderSystem's list, and picks the one light that shines.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::Describe(TypeBuilder<Light>& type) {
    type.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambientSky", &Light::ambientSky)
        .Field("ambientGround", &Light::ambientGround)
        .Field("shadows", &Light::shadows)
        .Field("skyZenith", &Light::skyZenith)
        .Field("skyHorizon", &Light::skyHorizon)
        .Field("skyGround", &Light::skyGround)
        .Field("fogDensity", &Light::fogDensity);
}

void Light::OnEnable() {
    if (auto* render = GetWorld().GetSystem<RenderSystem>())
        render->Add(*this);
}

void Light::OnDisable() {
    if (auto* render = GetWorld().GetSystem<RenderSystem>())
        render->Remove(*this);
}

// Both paths end in FirstShining, so the rule for choosing is the same with or without a
// RenderSystem.
Light* Light::Main(const World& world) {
    if (auto* render = world.GetSystem<RenderSystem>())
        return FirstShining(render->SceneLights(world));
    return FirstShining(world.FindObjectsOfType<Light>());
}

Light* Light::FirstShining(const std::vector<Light*>& lights) {
    for (Light* light : lights)
        if (light->IsActiveAndEnabled())
            return light;
    return nullptr;
}

} // namespace engine
