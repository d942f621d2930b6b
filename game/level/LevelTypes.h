#pragma once

namespace engine {
class World;
}

// Makes the level session's components known to scene files and scripts.
void RegisterLevelTypes(engine::World& world);
