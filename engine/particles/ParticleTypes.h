#pragma once

namespace engine {

class World;

// Makes ParticleSystem known to scene files by its type name.
void RegisterParticleTypes(World& world);

} // namespace engine
