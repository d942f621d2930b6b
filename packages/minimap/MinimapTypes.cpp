/*
 * Registers the minimap's component types and adds the shared lookup system only when the world
 * has none, so an existing lookup and its kept answer stay in place.
 */
#include "packages/minimap/MinimapTypes.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "packages/minimap/Minimap.h"
#include "packages/minimap/MinimapLookup.h"
#include "packages/minimap/MinimapMarker.h"

#include <memory>

namespace minimap {

void RegisterMinimapTypes(engine::World& world) {
    world.Types().Add<Minimap>();
    world.Types().Add<MinimapMarker>();
    if (!MinimapLookup::Of(world))
        world.AddSystem(std::make_unique<MinimapLookup>());
}

} // namespace minimap
