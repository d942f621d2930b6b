#pragma once

namespace engine {
class World;
}

namespace effects {

// Makes the effect components known to scene files and scripts.
void RegisterEffectsTypes(engine::World& world);

} // namespace effects
