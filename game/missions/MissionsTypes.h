#pragma once

namespace engine {
class World;
}

// Makes the mission objects known to scene files and scripts.
void RegisterMissionsTypes(engine::World& world);
