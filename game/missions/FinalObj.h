#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandler.h"

namespace engine {
template <class T> class TypeBuilder;
}

// A goal point: the first arrival of the player, in either form, counts one objective,
// takes the point's minimap marker away and hides its effect.
class FinalObj : public engine::Component, public engine::ContactHandler {
public:
    static constexpr const char* TypeName = "FinalObj";
    static void Describe(engine::TypeBuilder<FinalObj>& type);

    engine::Ref<engine::GameObject> sciFiEffects; // optional effect at the goal; hidden on arrival
    bool once = true;                             // the goal has not been reached yet

    void OnTriggerEnter(engine::Collider& other) override;
};
