#pragma once

namespace engine {

class World;

// Makes the physics components known to scene files by their type names.
void RegisterPhysicsTypes(World& world);

} // namespace engine
