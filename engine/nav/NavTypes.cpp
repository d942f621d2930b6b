/*
 * Registers the navigation component types with the world, the surface first and then the agent.
 */
#include "engine/nav/NavTypes.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void RegisterNavTypes(World& world) {
    world.Types().Add<NavMeshSurface>();
    world.Types().Add<NavMeshAgent>();
}

} // namespace engine
