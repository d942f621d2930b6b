#pragma once

#include <cstdint>
#include <string>

namespace engine {
class SettingsStore;
class World;
} // namespace engine

namespace app {

// A 64-bit digest of the game's state, for telling whether two runs played the same game:
// every object in hierarchy order (name, tag, layer, activity, local position, rotation and
// scale), every component (type, enabled, every reflected field, so health, objectives and
// the fields of components added later count without any work here), rigid bodies'
// velocities, the process-wide singletons, the game clock and every key of the store.
// Floats count by their exact bits. Reads only; measurements such as frame timings are not
// state and are not part of it.
class StateHash {
public:
    // `store` may be null (then the store is left out).
    static std::uint64_t Of(engine::World& world, const engine::SettingsStore* store);
    // Sixteen lower-case hex digits.
    static std::string Text(std::uint64_t hash);
};

} // namespace app
