/*
 * Lists the fields reflection can reach, each under the same name as the member it is bound to.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.Field("mesh", &MeshRenderer::mesh)
        .Field("size", &MeshRenderer::size)
        .Field("material", &MeshRenderer::material)
        .Field("tiling", &MeshRenderer::tiling)
        .Field("castShadows", &MeshRenderer::castShadows);
}

} // namespace engine
