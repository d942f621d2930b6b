/*
 * Registers the audio component and the clip asset kind with a world. The asset library must
 * already be in the world, or only the component is added; a kind that is already registered is
 * kept.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"

namespace engine {

void RegisterAudioTypes(World& world) {
    world.Types().Add<AudioSource>();
    auto* library = world.GetSystem<AssetLibrary>();
    if (library && !library->HasKind(AudioClip::AssetKind))
        library->RegisterKind(
            AudioClip::AssetKind,
            AssetLibrary::PlainFactory([](const Json& entry, std::string& error) -> std::unique_ptr<Asset> {
                return AudioClip::FromJson(entry, error);
            }));
}

} // namespace engine
