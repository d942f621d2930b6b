#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandler.h"

namespace engine {
template <class T> class TypeBuilder;
}

// A step volume on the robot's foot: anything entering it plays the step sound afresh.
class FootSteps : public engine::Component, public engine::ContactHandler {
public:
    static constexpr const char* TypeName = "FootSteps";
    static void Describe(engine::TypeBuilder<FootSteps>& type);

    engine::Ref<engine::AudioSource> footStep;

    void OnTriggerEnter(engine::Collider& other) override;
};
