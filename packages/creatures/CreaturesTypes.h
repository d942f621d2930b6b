#pragma once

namespace engine {
class World;
}

namespace creatures {

// Makes the creature components known to scene files and scripts.
void RegisterCreaturesTypes(engine::World& world);

} // namespace creatures
