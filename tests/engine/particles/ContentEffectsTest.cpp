// The ready-made effects of content/prefabs: each builds, plays without a complaint, and the
// one-shot ones are over before the 2 s after which the game removes its copies.
#include "engine/core/Logger.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/Template.h"
#include "tests/engine/particles/ParticleStage.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace engine::particles_test {
namespace {

struct EffectCase {
    const char* name;
    bool oneShot; // plays once and is over within 2 s
    // Compared with the root system's collision switch only; child systems are not checked against
    // it.
    bool collides;
};

class ContentEffectTest : public ::testing::TestWithParam<EffectCase> {};

// Adds up the particles of the systems GetComponentsInChildren finds, so an effect counts as alive
// while a child system still holds particles, even if the root has none left.
int LiveParticles(GameObject& root) {
    std::vector<ParticleSystem*> systems;
    root.GetComponentsInChildren(systems, true);
    int n = 0;
    for (ParticleSystem* s : systems)
        n += s->ParticleCount();
    return n;
}

TEST_P(ContentEffectTest, PlaysCleanly) {
    const EffectCase& c = GetParam();
    ParticleStage stage;
    auto& assets = stage.world.AddSystem(std::make_unique<AssetLibrary>());
    RegisterParticleTypes(stage.world);
    RegisterPhysicsTypes(stage.world);
    RegisterRenderTypes(stage.world);
    std::string error;
    ASSERT_TRUE(assets.LoadTemplates(std::filesystem::path(IRONSHIFT_CONTENT_DIR) / "prefabs", error))
        << error;
    const auto* effect = assets.Find<Template>(c.name);
    ASSERT_NE(effect, nullptr) << c.name;
    stage.Wall("Ground", {0, -0.5f, 0}, {50, 1, 50});
    GameObject& copy = Instantiate(stage.world, *effect, {0, 1, 0}, Quaternion::Identity());
    EXPECT_EQ(copy.Name(), c.name);
    auto* root = copy.GetComponent<ParticleSystem>();
    ASSERT_NE(root, nullptr) << "the game plays the effect through its root";
    stage.Frames(1);
    // An effect that is not playing after its first frame is started by hand. The frame after this
    // gives it the chance to emit before the particles are counted.
    if (!root->IsPlaying())
        root->Play();
    stage.Frames(1);
    EXPECT_GT(LiveParticles(copy), 0);
    EXPECT_EQ(root->collision.enabled, c.collides);
    // With the two frames already run, at 0.02 s each, this brings the effect to about 1.94 s,
    // just inside the 2 s limit.
    stage.Run(1.9f);
    // Checked after the whole run, so warnings from loading and building count as well as those
    // from playing.
    for (const auto& line : stage.world.Log().Lines())
        EXPECT_NE(line.level, LogLevel::Warning) << line.text;
    if (c.oneShot)
        EXPECT_EQ(LiveParticles(copy), 0) << "over within 2 s";
    else
        EXPECT_GT(LiveParticles(copy), 0) << "goes on while it plays";
}

// The name serves three times: to find the template, to check the copy's name and to label the
// test. GoogleTest does not accept spaces or punctuation in such labels, so an effect with those
// in its name would need a different generator.
INSTANTIATE_TEST_SUITE_P(
    Effects, ContentEffectTest,
    ::testing::Values(EffectCase{"Explosion", true, false}, EffectCase{"MuzzleFlash", true, false},
                      EffectCase{"BulletTracers", true, true}, EffectCase{"ImpactSparks", true, false},
                      EffectCase{"WaterJet", false, true}, EffectCase{"Smoke", false, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ContentEffectsTest, ABulletTracerHitsWhatItIsAimedAt) {
    ParticleStage stage;
    auto& assets = stage.world.AddSystem(std::make_unique<AssetLibrary>());
    RegisterParticleTypes(stage.world);
    std::string error;
    ASSERT_TRUE(assets.LoadTemplates(std::filesystem::path(IRONSHIFT_CONTENT_DIR) / "prefabs", error))
        << error;
    // The target's centre is 50 units from the gun (a 30-40-50 triangle) and at the same height,
    // so a straight shot meets its face after about 48.75 units. The tracer has to cover that
    // within the 1 s run.
    BoxCollider& target = stage.Wall("Target", {30, 1, 40}, {2, 2, 2});
    auto& recorder = target.Owner().AddComponent<HitRecorder>();
    GameObject& gun =
        Instantiate(stage.world, *assets.Find<Template>("BulletTracers"), {0, 1, 0}, Quaternion::Identity());
    gun.GetTransform().LookAt(target.Owner().GetTransform().Position());
    gun.GetComponent<ParticleSystem>()->Play();
    stage.Run(1.0f);
    // Exactly one line means that the tracer reached the target and was reported in a single
    // frame.
    EXPECT_EQ(recorder.lines.size(), 1u);
}

} // namespace
} // namespace engine::particles_test
