/*
 * Walks the world's mission components once, in Awake, and passes each one's absent references to
 * missions::ReportMissing, which logs nothing for an empty list. Types with a MissingReferences
 * method go through the CheckAll template; BombPlanting and LevelVehicle have none, so their
 * fields are tested here.
 */
#include "game/missions/MissionCheck.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/missions/BombDiffusing.h"
#include "game/missions/BombPlanting.h"
#include "game/missions/LevelVehicle.h"
#include "game/missions/MissionLinks.h"
#include "game/missions/RemoveObject.h"
#include "game/missions/TowController.h"
#include "game/missions/TowPoint.h"

namespace {

// T needs a const MissingReferences() that returns field names. Passing true takes in hidden
// objects, which may be shown only later in play.
template <class T> void CheckAll(const engine::World& world) {
    for (const T* component : world.FindObjectsOfType<T>(true))
        missions::ReportMissing(*component, component->MissingReferences());
}

std::vector<std::string> Missing(const BombPlanting& bomb) {
    std::vector<std::string> missing;
    if (!bomb.bombOnGround)
        missing.emplace_back("bombOnGround");
    if (!bomb.bombInHands)
        missing.emplace_back("bombInHands");
    return missing;
}

} // namespace

void MissionCheck::Describe(engine::TypeBuilder<MissionCheck>&) {}

void MissionCheck::Awake() {
    const engine::World& world = GetWorld();
    CheckAll<TowPoint>(world);
    CheckAll<TowController>(world);
    CheckAll<BombDiffusing>(world);
    CheckAll<RemoveObject>(world);
    for (const BombPlanting* bomb : world.FindObjectsOfType<BombPlanting>(true))
        missions::ReportMissing(*bomb, Missing(*bomb));
    for (const LevelVehicle* own : world.FindObjectsOfType<LevelVehicle>(true))
        if (!own->vehicle)
            missions::ReportMissing(*own, {"vehicle"});
}
