/*
 * Adds the animator component type to the world's type list, then teaches the asset library, where
 * there is one, to build clips and controllers from JSON. The type is added before the library is
 * asked for, so a world without assets still knows the component. Clips are parsed from their
 * entry alone, while the controller parser also receives a lookup that resolves clip names through
 * the library's resolver.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"

namespace engine {

void RegisterAnimTypes(World& world) {
    world.Types().Add<Animator>();
    auto* library = world.GetSystem<AssetLibrary>();
    if (!library)
        return;
    // A kind that is already registered keeps its factory, so calling this again does not replace
    // it.
    if (!library->HasKind(AnimationClip::AssetKind))
        library->RegisterKind(
            AnimationClip::AssetKind,
            AssetLibrary::PlainFactory([](const Json& entry, std::string& error) -> std::unique_ptr<Asset> {
                return AnimationClip::FromJson(entry, error);
            }));
    if (!library->HasKind(AnimatorController::AssetKind))
        library->RegisterKind(
            AnimatorController::AssetKind,
            AssetLibrary::Factory(
                [](const Json& entry, RefResolver& assets, std::string& error) -> std::unique_ptr<Asset> {
                    // The lookup's own message is replaced by the controller's,
                    // which names the state that wants the clip.
                    auto findClip = [&assets](const std::string& name) -> AnimationClip* {
                        std::string unused;
                        void* found = assets.ResolveAsset(AnimationClip::AssetKind, Json(name), unused);
                        // The pointer arrives as void, so it is read as Asset before the step down
                        // to the clip type.
                        return found ? static_cast<AnimationClip*>(static_cast<Asset*>(found)) : nullptr;
                    };
                    return AnimatorController::FromJson(entry, findClip, error);
                }));
}

} // namespace engine
