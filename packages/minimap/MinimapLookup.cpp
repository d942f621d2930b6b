/*
 * Caches the search result under the world's address and hierarchy version. A null result is kept
 * too, so a scene without a minimap is not walked again until its hierarchy changes.
 */
#include "packages/minimap/MinimapLookup.h"

#include "engine/core/World.h"
#include "packages/minimap/Minimap.h"

namespace minimap {

MinimapLookup* MinimapLookup::Of(const engine::World& world) {
    return world.GetSystem<MinimapLookup>();
}

Minimap* MinimapLookup::Current(const engine::World& world) {
    if (&world != world_ || world.HierarchyVersion() != version_) {
        found_ = world.FindObjectOfType<Minimap>(true);
        world_ = &world;
        version_ = world.HierarchyVersion();
    }
    return found_.Get();
}

void MinimapLookup::KeepThroughChange(const engine::World& world, std::uint64_t before) {
    // Only an answer that was current at `before` is carried forward; an older one stays stale and
    // is searched again.
    if (&world == world_ && version_ == before)
        version_ = world.HierarchyVersion();
}

} // namespace minimap
