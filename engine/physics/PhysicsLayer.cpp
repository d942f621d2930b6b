/*
 * Turns a scene component's fields into one layer's collision rule when it awakes, and restores
 * the default rule on destruction if it had set one.
 */
#include "engine/physics/PhysicsLayer.h"

#include "engine/core/World.h"
#include "engine/physics/LayerRule.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {

bool IsLayer(int layer) {
    return layer >= 0 && layer < 32;
}

} // namespace

void PhysicsLayer::Describe(TypeBuilder<PhysicsLayer>& type) {
    type.Field("layer", &PhysicsLayer::layer);
    type.Field("meets", &PhysicsLayer::meets);
    type.Field("meetsTriggers", &PhysicsLayer::meetsTriggers);
    type.Check(&PhysicsLayer::CheckFields);
}

void PhysicsLayer::CheckFields(std::vector<std::string>& errors) const {
    if (!IsLayer(layer))
        errors.push_back("field \"layer\": must be an integer from 0 to 31, got " + std::to_string(layer));
    for (std::size_t i = 0; i < meets.size(); ++i)
        if (!IsLayer(meets[i]))
            errors.push_back("field \"meets\": [" + std::to_string(i) +
                             "] must be an integer from 0 to 31, got " + std::to_string(meets[i]));
}

void PhysicsLayer::Awake() {
    PhysicsSystem* physics = PhysicsSystem::Of(GetWorld());
    if (!physics || !IsLayer(layer))
        return;
    LayerRule rule;
    // A new LayerRule has all bits set, so they are cleared before the listed layers are added:
    // meets {0, 3} gives 1 | 8 = 9, and an empty list leaves 0, so the layer meets nothing.
    rule.meets = 0;
    for (int other : meets)
        if (IsLayer(other))
            rule.meets |= 1 << other;
    rule.meetsTriggers = meetsTriggers;
    physics->SetLayerRule(layer, rule);
    applied_ = true;
}

void PhysicsLayer::OnDestroy() {
    // Without this, a component that never set a rule would reset one set by another.
    if (!applied_)
        return;
    if (PhysicsSystem* physics = PhysicsSystem::Of(GetWorld()))
        physics->SetLayerRule(layer, LayerRule{});
}

} // namespace engine
