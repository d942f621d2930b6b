// Animators that stop posing their parts while unseen are only on models whose moving parts
// nothing but drawing reads: no hit box, trigger, camera, light, sound or effect rides on them.
#include "app/BuildTable.h"
#include "app/Registration.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/Template.h"
#include "engine/store/SettingsStore.h"
#include "tests/engine/store/ScratchDir.h"

#include <gtest/gtest.h>

namespace {

// Every component on `part` and below it, other than meshes, by "object: type".
void Riders(const engine::GameObject& part, std::vector<std::string>& out) {
    for (const auto& c : part.Components())
        if (!dynamic_cast<const engine::MeshRenderer*>(c.get()))
            out.push_back(part.Name() + ": " + c->Type().name);
    for (const auto& child : part.Children())
        Riders(*child, out);
}

TEST(CulledPoses, OnlyDrawnPartsMoveUnderAnimatorsThatCull) {
    engine::test::ScratchDir dir;
    const std::filesystem::path content = IRONSHIFT_CONTENT_DIR;
    app::ModuleSettings settings;
    std::string error;
    ASSERT_TRUE(app::BuildTable::Load(content / "scenes" / "build.json", settings.scenes, error)) << error;
    engine::World world;
    engine::SettingsStore store({dir / "settings.json", &world.Log()});
    settings.store = &store;
    settings.contentDir = content;
    settings.dataDir = dir.Path();
    settings.recordServices = true;
    app::Modules modules;
    ASSERT_TRUE(app::RegisterModules(world, settings, modules, error)) << error;
    auto* assets = world.GetSystem<engine::AssetLibrary>();
    ASSERT_TRUE(assets);
    int culled = 0;
    for (const std::string& name : assets->Names(engine::Template::AssetKind)) {
        const auto* made = assets->Find<engine::Template>(name);
        ASSERT_TRUE(made) << name;
        engine::GameObject& copy = engine::Instantiate(world, *made, {}, engine::Quaternion::Identity());
        std::vector<engine::Animator*> animators;
        copy.GetComponentsInChildren(animators, true);
        for (engine::Animator* animator : animators) {
            if (animator->cullingMode != engine::AnimatorCullingMode::CullUpdateTransforms)
                continue;
            ++culled;
            const engine::AnimatorController* controller = animator->controller.Get();
            ASSERT_TRUE(controller) << name;
            std::vector<const engine::AnimationClip*> clips;
            for (const auto& layer : controller->layers)
                for (const auto& state : layer.states) {
                    clips.push_back(state.clip.Get());
                    for (const auto& motion : state.motions)
                        clips.push_back(motion.clip.Get());
                }
            for (const engine::AnimationClip* clip : clips) {
                if (!clip)
                    continue;
                for (const auto& track : clip->tracks) {
                    if (track.path.empty() || track.property == engine::TrackProperty::Active)
                        continue; // posed unseen too
                    const engine::GameObject* part = animator->Owner().FindChild(track.path);
                    ASSERT_TRUE(part) << name << ": clip " << clip->Name() << " names no part " << track.path;
                    std::vector<std::string> riders;
                    Riders(*part, riders);
                    EXPECT_TRUE(riders.empty()) << name << ": clip " << clip->Name() << " moves "
                                                << track.path << ", which carries " << riders.front();
                }
            }
        }
    }
    EXPECT_GE(culled, 2) << "the soldier and the creature pose only while seen";
}

} // namespace
