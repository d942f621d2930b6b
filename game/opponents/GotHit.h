#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ContactHandler.h"

namespace engine {
template <class T> class TypeBuilder;
}

// On a soldier's head, with its own trigger: a player's hit volume entering it deals the
// soldier's heavy hit (OnHit of the nearest Patrol up the hierarchy).
class GotHit : public engine::Component, public engine::ContactHandler {
public:
    static constexpr const char* TypeName = "GotHit";
    static void Describe(engine::TypeBuilder<GotHit>& type);

    void OnTriggerEnter(engine::Collider& other) override;
};
