/*
 * Registers the four effect components with the world's type registry; a new effect component
 * needs its own line here to be known by name.
 */
#include "packages/effects/EffectsTypes.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "packages/effects/HideAfter.h"
#include "packages/effects/ImpactPool.h"
#include "packages/effects/ShotSound.h"
#include "packages/effects/Spinner.h"

namespace effects {

void RegisterEffectsTypes(engine::World& world) {
    world.Types().Add<Spinner>();
    world.Types().Add<HideAfter>();
    world.Types().Add<ImpactPool>();
    world.Types().Add<ShotSound>();
}

} // namespace effects
