/*
 * Registers the component types first, then one factory for each asset kind that turns a JSON
 * entry into an asset. A world without an AssetLibrary gets the components only. A kind the
 * library already has is skipped, so an earlier registration stays in force.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/AssetLibrary.h"

namespace engine {

void RegisterRenderTypes(World& world) {
    world.Types().Add<Camera>();
    world.Types().Add<MeshRenderer>();
    world.Types().Add<Light>();
    auto* library = world.GetSystem<AssetLibrary>();
    if (!library)
        return;
    if (!library->HasKind(Texture::AssetKind))
        library->RegisterKind(
            Texture::AssetKind,
            AssetLibrary::PlainFactory([](const Json& entry, std::string& error) -> std::unique_ptr<Asset> {
                // The lambda spells out its return type so that the derived pointer converts to a
                // unique_ptr<Asset> here.
                return Texture::FromJson(entry, error);
            }));
    // Material::FromJson also takes a RefResolver, so this kind goes through Factory; a
    // PlainFactory callback gets only the entry and the error.
    if (!library->HasKind(Material::AssetKind))
        library->RegisterKind(Material::AssetKind,
                              AssetLibrary::Factory([](const Json& entry, RefResolver& assets,
                                                       std::string& error) -> std::unique_ptr<Asset> {
                                  return Material::FromJson(entry, assets, error);
                              }));
    if (!library->HasKind(RenderTexture::AssetKind))
        library->RegisterKind(
            RenderTexture::AssetKind,
            AssetLibrary::PlainFactory([](const Json& entry, std::string& error) -> std::unique_ptr<Asset> {
                return RenderTexture::FromJson(entry, error);
            }));
}

} // namespace engine
