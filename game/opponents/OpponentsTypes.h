#pragma once

namespace engine {
class World;
}

// Makes the opponents' components known to scene files and scripts.
void RegisterOpponentsTypes(engine::World& world);
