/*
 * Passes a contact on to the soldier's OnHit after the hit-volume test Patrol also uses; without a
 * Patrol nothing happens.
 */
#include "game/opponents/GotHit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/opponents/Patrol.h"

void GotHit::Describe(engine::TypeBuilder<GotHit>&) {}

void GotHit::OnTriggerEnter(engine::Collider& other) {
    if (!Patrol::IsPlayerHitbox(other))
        return;
    if (Patrol* soldier = Owner().GetComponentInParent<Patrol>())
        soldier->OnHit();
}
