/*
 * Registers a plain set of movement settings with the engine's reflection, each under its member's
 * own name, and holds no behaviour itself.
 */
#include "game/player/Humanoid.h"

#include "engine/core/Reflection.h"

void Humanoid::Describe(engine::TypeBuilder<Humanoid>& type) {
    type.Field("Mass", &Humanoid::Mass);
    type.Field("Gravity", &Humanoid::Gravity);
    type.Field("Drag", &Humanoid::Drag);
    type.Field("AngularDrag", &Humanoid::AngularDrag);
    type.Field("Iskinematic", &Humanoid::Iskinematic);
    type.Field("Speed", &Humanoid::Speed);
    type.Field("SprintSpeed", &Humanoid::SprintSpeed);
    type.Field("JumpForce", &Humanoid::JumpForce);
}
