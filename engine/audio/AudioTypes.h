#pragma once

namespace engine {

class World;

// Makes AudioSource known to scene files and, when the world has an asset library, the
// "audioclip" asset kind.
void RegisterAudioTypes(World& world);

} // namespace engine
