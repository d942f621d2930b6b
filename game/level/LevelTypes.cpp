/*
 * Adds the level session's component classes to the type registry of the world passed in, one Add
 * call per class. Plain records such as Level_Data, PickPointData and SFX_Objects are not
 * components and do not appear here.
 */
#include "game/level/LevelTypes.h"

#include "engine/core/World.h"
#include "game/level/CoinsCounter.h"
#include "game/level/DamageZone.h"
#include "game/level/GameTutorial.h"
#include "game/level/LevelArchitecture.h"
#include "game/level/LevelManager.h"
#include "game/level/ObjectiveCounter.h"
#include "game/level/PanelSwitch.h"
#include "game/level/SceneFade.h"
#include "game/level/TutorialZone.h"
#include "game/level/TypeWriterEffect.h"

void RegisterLevelTypes(engine::World& world) {
    world.Types().Add<LevelManager>();
    world.Types().Add<LevelArchitecture>();
    world.Types().Add<TypeWriterEffect>();
    world.Types().Add<GameTutorial>();
    world.Types().Add<PanelSwitch>();
    world.Types().Add<ObjectiveCounter>();
    world.Types().Add<CoinsCounter>();
    world.Types().Add<SceneFade>();
    world.Types().Add<TutorialZone>();
    world.Types().Add<DamageZone>();
}
