#pragma once

namespace engine {
class World;
}

// Makes the player's components known to scene files and scripts.
void RegisterPlayerTypes(engine::World& world);
