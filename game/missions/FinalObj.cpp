/*
 * Counts one objective when an owner with the player tag first enters the trigger; the marker and
 * the effect may be absent.
 */
#include "game/missions/FinalObj.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/missions/MissionLinks.h"
#include "packages/minimap/MinimapMarker.h"

void FinalObj::Describe(engine::TypeBuilder<FinalObj>& type) {
    type.Field("sciFiEffects", &FinalObj::sciFiEffects).Field("once", &FinalObj::once);
}

void FinalObj::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag(missions::PlayerTag) || !once)
        return;
    // Cleared before the rest, so a later entry returns above and cannot count again.
    once = false;
    if (auto* marker = Owner().GetComponent<minimap::MinimapMarker>())
        marker->Remove();
    if (sciFiEffects)
        sciFiEffects->SetActive(false);
    missions::CountObjective();
}
