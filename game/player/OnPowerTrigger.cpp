#include "game/player/OnPowerTrigger.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/player/OpponentDamage.h"

void OnPowerTrigger::Describe(engine::TypeBuilder<OnPowerTrigger>& type) {
    type.Field("damage", &OnPowerTrigger::damage);
}

void OnPowerTrigger::OnTriggerEnter(engine::Collider& other) {
    DamageOpponent(other.Owner(), damage);
}
