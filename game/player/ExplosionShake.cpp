#include "game/player/ExplosionShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/player/CameraShake.h"

void ExplosionShake::Describe(engine::TypeBuilder<ExplosionShake>& type) {
    type.Field("strength", &ExplosionShake::strength).Field("radius", &ExplosionShake::radius);
}

// Every entry into the scene is a blast: a burst reused from the pool shakes again.
void ExplosionShake::OnEnable() {
    CameraShake::Blast(GetWorld(), GetTransform().Position(), strength, radius, &shake_);
}
