#pragma once

namespace engine {

class World;

// Makes Camera, MeshRenderer and Light known to scene files and, when the world has an
// asset library, the "texture", "material" and "rendertexture" asset kinds.
void RegisterRenderTypes(World& world);

} // namespace engine
