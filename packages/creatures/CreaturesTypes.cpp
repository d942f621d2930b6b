/*
 * Registers CreatureAgent, whose Describe lists the fields and the TakeDamage operation, with the
 * world.
 */
#include "packages/creatures/CreaturesTypes.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "packages/creatures/CreatureAgent.h"

namespace creatures {

void RegisterCreaturesTypes(engine::World& world) {
    world.Types().Add<CreatureAgent>();
}

} // namespace creatures
