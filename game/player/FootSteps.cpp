#include "game/player/FootSteps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/player/PlayerHealth.h"

void FootSteps::Describe(engine::TypeBuilder<FootSteps>& type) {
    type.Field("footStep", &FootSteps::footStep);
}

void FootSteps::Awake() {
    health_ = Owner().GetComponentInParent<PlayerHealth>();
}

void FootSteps::OnTriggerEnter(engine::Collider&) {
    if (const PlayerHealth* health = health_.Get(); health && health->isDead)
        return;
    // A source switched off silences the foot (a task that takes the robot's sounds away).
    engine::AudioSource& sound = *footStep;
    if (sound.IsActiveAndEnabled())
        sound.Play();
}
