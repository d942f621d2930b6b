#include "game/player/FootSteps.h"

#include "engine/core/Reflection.h"

void FootSteps::Describe(engine::TypeBuilder<FootSteps>& type) {
    type.Field("footStep", &FootSteps::footStep);
}

void FootSteps::OnTriggerEnter(engine::Collider&) {
    // Any collider counts: the foot only ever meets the ground.
    footStep->Play();
}
