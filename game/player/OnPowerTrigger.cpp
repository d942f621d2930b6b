/*
 * Passes each collider entry to DamageOpponent as one hit and reports it to the hit marker, unless
 * the result is None, which leaves no mark.
 */
#include "game/player/OnPowerTrigger.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/player/HitMarker.h"
#include "game/player/OpponentDamage.h"

void OnPowerTrigger::Describe(engine::TypeBuilder<OnPowerTrigger>& type) {
    type.Field("damage", &OnPowerTrigger::damage);
}

void OnPowerTrigger::OnTriggerEnter(engine::Collider& other) {
    const OpponentHit hit = DamageOpponent(other.Owner(), damage);
    if (hit != OpponentHit::None)
        HitMarker::Notify(GetWorld(), hit == OpponentHit::Kill);
}
