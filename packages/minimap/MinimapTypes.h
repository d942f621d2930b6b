#pragma once

namespace engine {
class World;
}

namespace minimap {

// Makes the minimap's components known to scene files and scripts, and gives the world the
// lookup its markers share.
void RegisterMinimapTypes(engine::World& world);

} // namespace minimap
