#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ContactHandler.h"

namespace engine {
template <class T> class TypeBuilder;
}

// The damage of a power attack's trigger volume: every collider entering it hurts its
// object's opponent by the shared rule (see DamageOpponent). Players are not hurt.
class OnPowerTrigger : public engine::Component, public engine::ContactHandler {
public:
    static constexpr const char* TypeName = "OnPowerTrigger";
    static void Describe(engine::TypeBuilder<OnPowerTrigger>& type);

    int damage = 20; // health points per opponent entering

    void OnTriggerEnter(engine::Collider& other) override;
};
