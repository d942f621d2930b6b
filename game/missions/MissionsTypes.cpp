/*
 * Adds the ten mission component types to the world's type registry, one Add call for each class.
 * A new mission component needs its own include and Add line here to become known to scene files
 * and scripts, and it must supply TypeName and Describe as the others do.
 */
#include "game/missions/MissionsTypes.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/missions/BombDiffusing.h"
#include "game/missions/BombPlanting.h"
#include "game/missions/DiggerWork.h"
#include "game/missions/FinalObj.h"
#include "game/missions/HospitalPoint.h"
#include "game/missions/LevelVehicle.h"
#include "game/missions/MissionCheck.h"
#include "game/missions/RemoveObject.h"
#include "game/missions/TowController.h"
#include "game/missions/TowPoint.h"

void RegisterMissionsTypes(engine::World& world) {
    world.Types().Add<TowPoint>();
    world.Types().Add<TowController>();
    world.Types().Add<BombDiffusing>();
    world.Types().Add<BombPlanting>();
    world.Types().Add<RemoveObject>();
    world.Types().Add<DiggerWork>();
    world.Types().Add<HospitalPoint>();
    world.Types().Add<FinalObj>();
    world.Types().Add<LevelVehicle>();
    world.Types().Add<MissionCheck>();
}
