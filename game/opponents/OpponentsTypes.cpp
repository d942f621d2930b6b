/*
 * Adds the six opponent component classes to the world's type registry, one call each; a further
 * component needs its own Add here before scene files can name it.
 */
#include "game/opponents/OpponentsTypes.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/opponents/BulletScript.h"
#include "game/opponents/GotHit.h"
#include "game/opponents/GunScript.h"
#include "game/opponents/Missile.h"
#include "game/opponents/Patrol.h"
#include "game/opponents/TurretsAI.h"

void RegisterOpponentsTypes(engine::World& world) {
    world.Types().Add<Patrol>();
    world.Types().Add<GotHit>();
    world.Types().Add<GunScript>();
    world.Types().Add<TurretsAI>();
    world.Types().Add<Missile>();
    world.Types().Add<BulletScript>();
}
