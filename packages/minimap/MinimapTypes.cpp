#include "packages/minimap/MinimapTypes.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "packages/minimap/Minimap.h"
#include "packages/minimap/MinimapMarker.h"

namespace minimap {

void RegisterMinimapTypes(engine::World& world) {
    world.Types().Add<Minimap>();
    world.Types().Add<MinimapMarker>();
}

} // namespace minimap
