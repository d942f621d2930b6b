#include "game/player/ExplosionShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/player/CameraShake.h"

void ExplosionShake::Describe(engine::TypeBuilder<ExplosionShake>& type) {
    type.Field("strength", &ExplosionShake::strength).Field("radius", &ExplosionShake::radius);
}

void ExplosionShake::Start() {
    CameraShake::Blast(GetWorld(), GetTransform().Position(), strength, radius);
}
