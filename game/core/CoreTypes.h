#pragma once

namespace engine {
class World;
}

// Makes the process-wide "GameManager" and "Preferences" readable and writable by scripts
// and listed in reports. Preferences is made on the first read, from Preferences::Store().
void RegisterCoreTypes(engine::World& world);
