/*
 * Adds ParticleSystem to the type table of the world passed in.
 */
#include "engine/particles/ParticleTypes.h"

#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

void RegisterParticleTypes(World& world) {
    world.Types().Add<ParticleSystem>();
}

} // namespace engine
