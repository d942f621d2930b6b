#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandler.h"

namespace engine {
template <class T> class TypeBuilder;
}

class PlayerHealth;

// A step volume on the robot's foot: anything entering it plays the step sound afresh. The
// foot's layer decides what it can meet (the robot's soles meet only the ground and the
// scenery). A form that has died takes no more steps, whatever its death throes touch.
class FootSteps : public engine::Component, public engine::ContactHandler {
public:
    static constexpr const char* TypeName = "FootSteps";
    static void Describe(engine::TypeBuilder<FootSteps>& type);

    engine::Ref<engine::AudioSource> footStep;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<PlayerHealth> health_; // of the form the foot belongs to, if any
};
