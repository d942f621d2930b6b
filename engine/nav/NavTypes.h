#pragma once

namespace engine {

class World;

// Makes NavMeshSurface and NavMeshAgent known to scene files.
void RegisterNavTypes(World& world);

} // namespace engine
