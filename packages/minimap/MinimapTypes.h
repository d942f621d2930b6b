#pragma once

namespace engine {
class World;
}

namespace minimap {

// Makes the minimap's components known to scene files and scripts.
void RegisterMinimapTypes(engine::World& world);

} // namespace minimap
