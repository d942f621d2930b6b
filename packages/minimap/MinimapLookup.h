#pragma once

#include "engine/core/Ref.h"
#include "engine/core/System.h"

#include <cstdint>

namespace engine {
class World;
}

namespace minimap {

class Minimap;

// The world's kept answer to "which minimap do markers show on": the first Minimap in the
// scene, on an active object or not. Searched again only after the hierarchy changed, so a
// scene of many markers walks it once, not once a marker.
class MinimapLookup : public engine::System {
public:
    // The world's lookup, or null when the app added none.
    static MinimapLookup* Of(const engine::World& world);
    // The first Minimap in `world` in hierarchy order, inactive objects included, or null:
    // the kept answer, searched again when the hierarchy changed since it was found.
    Minimap* Current(const engine::World& world);
    // The hierarchy changed since version `before`, at which Current was asked, only by
    // objects and components that hold no Minimap (a marker's own icon): the answer holds.
    void KeepThroughChange(const engine::World& world, std::uint64_t before);

private:
    engine::Ref<Minimap> found_;
    const engine::World* world_ = nullptr;
    std::uint64_t version_ = ~std::uint64_t{0}; // the hierarchy it was found in
};

} // namespace minimap
