#pragma once

namespace engine {
class World;
}

// Makes the level session's components known to scene files and scripts, and gives the
// level driver's Instance the world it searches (the process has one).
void RegisterLevelTypes(engine::World& world);
