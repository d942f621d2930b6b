/*
 * Adds the player's component classes to the type registry reached through the given world, one
 * call per class.
 */
#include "game/player/PlayerTypes.h"

#include "engine/core/World.h"
#include "game/player/BikeController.h"
#include "game/player/CameraManager.h"
#include "game/player/CameraShake.h"
#include "game/player/CharacterController.h"
#include "game/player/CombatCharacterController.h"
#include "game/player/DamageFlash.h"
#include "game/player/ExplosionShake.h"
#include "game/player/FootSteps.h"
#include "game/player/FormControls.h"
#include "game/player/HideMouse.h"
#include "game/player/HitMarker.h"
#include "game/player/OnParticleBulletCollision.h"
#include "game/player/OnPowerTrigger.h"
#include "game/player/PlayerHealth.h"
#include "game/player/WeaponScript.h"

// Each Add names the class itself, which is why its full header is included above; a new player
// component needs both its include and its line here. PlayerHealth and WeaponScript show what such
// a class brings along: a static TypeName and a static Describe listing its fields and operations.
void RegisterPlayerTypes(engine::World& world) {
    world.Types().Add<CameraManager>();
    world.Types().Add<CombatCharacterController>();
    world.Types().Add<FootSteps>();
    world.Types().Add<HitMarker>();
    world.Types().Add<ExplosionShake>();
    world.Types().Add<DamageFlash>();
    world.Types().Add<CameraShake>();
    world.Types().Add<FormControls>();
    world.Types().Add<HideMouse>();
    world.Types().Add<CharacterController>();
    world.Types().Add<PlayerHealth>();
    world.Types().Add<WeaponScript>();
    world.Types().Add<OnParticleBulletCollision>();
    world.Types().Add<OnPowerTrigger>();
    world.Types().Add<BikeController>();
}
