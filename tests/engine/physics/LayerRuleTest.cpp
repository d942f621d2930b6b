/*
 * Checks how layer rules decide which colliders meet. FootStage sets a trigger foot so that it
 * touches a solid ground, a trigger zone and a solid post at once; the tests change a rule on the
 * physics system, run some steps and see from the recorders which of the three still report. The
 * last tests cover layer numbers out of range and the PhysicsLayer component, which sets a rule
 * for as long as it is in the world.
 */
#include "engine/physics/PhysicsLayer.h"
#include "tests/engine/physics/PhysicsStage.h"

#include <gtest/gtest.h>

namespace engine::physics_test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kStepLayer = 10;

// A walker's foot: a small trigger on a dynamic body, on the step layer, that rests on the
// ground inside a zone trigger and next to a solid post of another layer.
struct FootStage : PhysicsStage {
    // These initialisers run in the order written, and later ones use earlier ones: the foot needs
    // the walker as its parent, and the logs need their objects.
    GameObject& ground = Ground();
    GameObject& walker = Object("walker", {0, 1.0f, 0});
    Rigidbody& body = walker.AddComponent<Rigidbody>();
    GameObject& foot = Object("foot", {0, 0.05f, 0}, &walker);
    Recorder& footLog = foot.AddComponent<Recorder>();
    Recorder& groundLog = ground.AddComponent<Recorder>();
    GameObject& zone = Object("zone", {0, 0.5f, 0});
    Recorder& zoneLog = zone.AddComponent<Recorder>();
    GameObject& post = Object("post", {0.15f, 0.3f, 0});
    Recorder& postLog = post.AddComponent<Recorder>();

    FootStage() {
        // The walker has no solid collider, so with gravity on it would sink and take the foot
        // along.
        body.SetUseGravity(false);
        walker.SetLayer(8);
        // The foot's layer differs from that of the walker, which holds the body, so the rules
        // tested here go by the collider's own object.
        foot.SetLayer(kStepLayer);
        auto& sole = foot.AddComponent<SphereCollider>();
        // Centred at height 0.05, the sole reaches down to -0.05, into the ground, and out to x
        // 0.1, past the post's near face at 0.05.
        sole.SetRadius(0.1f);
        sole.SetIsTrigger(true);
        auto& zoneBox = zone.AddComponent<BoxCollider>();
        zoneBox.SetSize({4, 1, 4});
        zoneBox.SetIsTrigger(true);
        post.SetLayer(5);
        post.AddComponent<BoxCollider>().SetSize({0.2f, 0.6f, 0.2f});
    }
};

TEST(LayerRuleTest, EveryLayerMeetsEverythingAtStart) {
    FootStage stage;
    EXPECT_EQ(LayerRule{}, stage.physics.GetLayerRule(kStepLayer));
    stage.Steps(1);
    EXPECT_EQ((Lines{"trigger enter ground", "trigger enter zone", "trigger enter post"}),
              stage.footLog.lines);
    EXPECT_EQ((Lines{"trigger enter foot"}), stage.zoneLog.lines);
}

TEST(LayerRuleTest, AStepLayerMeetsOnlyTheSolidGroundOfItsLayers) {
    FootStage stage;
    // The mask has only bit 0 set, the layer of the ground and the zone; the false then drops the
    // zone, as it is a trigger.
    stage.physics.SetLayerRule(kStepLayer, LayerRule{1 << 0, false});
    stage.Steps(3);
    EXPECT_EQ((Lines{"trigger enter ground", "trigger stay ground", "trigger stay ground"}),
              stage.footLog.lines);
    EXPECT_EQ((Lines{"trigger enter foot", "trigger stay foot", "trigger stay foot"}), stage.groundLog.lines);
    EXPECT_TRUE(stage.zoneLog.lines.empty()) << "a trigger of a layer it meets, but it meets no triggers";
    EXPECT_TRUE(stage.postLog.lines.empty()) << "a solid of a layer it does not meet";
}

TEST(LayerRuleTest, TheOtherSidesRuleCountsToo) {
    // Layer 5 turns the step layer away although the step layer would meet it.
    FootStage stage;
    // All bits but bit 10 are set, so layer 5 refuses only the step layer. One refusal is enough
    // to keep a pair apart.
    stage.physics.SetLayerRule(5, LayerRule{~(1 << kStepLayer), true});
    stage.Steps(1);
    EXPECT_EQ((Lines{"trigger enter ground", "trigger enter zone"}), stage.footLog.lines);
    EXPECT_TRUE(stage.postLog.lines.empty());
}

TEST(LayerRuleTest, ANewRulePartsTouchingPairsWithAnExit) {
    FootStage stage;
    stage.Steps(1);
    // Changed while all three pairs touch. Unlike a collider that is disabled, a pair parted by a
    // rule does get its exit.
    stage.physics.SetLayerRule(kStepLayer, LayerRule{1 << 0, false});
    stage.Steps(1);
    EXPECT_EQ((Lines{"trigger enter foot", "trigger exit foot"}), stage.zoneLog.lines);
    EXPECT_EQ(1, stage.footLog.Count("trigger exit post"));
    EXPECT_EQ(0, stage.footLog.Count("trigger exit ground"));
}

TEST(LayerRuleTest, OutOfRangeLayersAreIgnored) {
    PhysicsStage stage;
    // The numbers 32 and -1 lie just outside the range 0 to 31. The loop below shows that neither
    // was clamped or wrapped onto a real layer.
    stage.physics.SetLayerRule(32, LayerRule{0, false});
    stage.physics.SetLayerRule(-1, LayerRule{0, false});
    EXPECT_EQ(LayerRule{}, stage.physics.GetLayerRule(32));
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_EQ(LayerRule{}, stage.physics.GetLayerRule(layer)) << layer;
}

TEST(PhysicsLayerTest, SetsTheRuleWhileItLivesAndRefusesBadLayers) {
    PhysicsStage stage;
    // Built outside the world so that the fields are filled in before the component starts to act;
    // Adopt then sets the rule at once, without a step.
    std::unique_ptr<GameObject> detached = stage.world.CreateDetached("rules");
    auto& component = detached->AddComponent<PhysicsLayer>();
    component.layer = kStepLayer;
    component.meets = {0, 3};
    component.meetsTriggers = false;
    GameObject& holder = stage.world.Adopt(std::move(detached));
    EXPECT_EQ((LayerRule{(1 << 0) | (1 << 3), false}), stage.physics.GetLayerRule(kStepLayer));
    stage.world.Destroy(&holder);
    // The default rule is expected back only after this step, not directly after Destroy.
    stage.Steps(1);
    EXPECT_EQ(LayerRule{}, stage.physics.GetLayerRule(kStepLayer));

    PhysicsLayer bad;
    bad.layer = 40;
    // The 0 is valid and gives no message; the error names index 1, the place of -2 in the list.
    bad.meets = {0, -2};
    std::vector<std::string> errors;
    const TypeInfo& type = TypeOf<PhysicsLayer>();
    ASSERT_TRUE(type.check);
    type.check(&bad, errors);
    EXPECT_EQ((std::vector<std::string>{"field \"layer\": must be an integer from 0 to 31, got 40",
                                        "field \"meets\": [1] must be an integer from 0 to 31, got -2"}),
              errors);
}

} // namespace
} // namespace engine::physics_test
