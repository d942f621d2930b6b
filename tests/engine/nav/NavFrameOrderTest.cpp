#include "NavStage.h"

#include <gtest/gtest.h>

namespace engine::nav_test {
namespace {

// Decides once per physics step, as the soldier does, and notes where its agent stands in
// each stage of the frame.
class Walker : public Component {
public:
    static constexpr const char* TypeName = "Walker";
    void Start() override { agent = Owner().GetComponent<NavMeshAgent>(); }
    void FixedUpdate() override {
        if (!sent)
            sent = agent->SetDestination({10, 0, 0});
        stepPosition = GetTransform().Position();
    }
    void Update() override { updatePosition = GetTransform().Position(); }
    void LateUpdate() override { latePosition = GetTransform().Position(); }

    NavMeshAgent* agent = nullptr;
    bool sent = false;
    Vector3 stepPosition, updatePosition, latePosition;
};

TEST(NavigationFrame, TheCrowdMovesAfterTheFrameCallbacksAndBeforeTheLateOnes) {
    NavStage stage;
    GameObject& soldier = stage.Object("soldier", {0, 0, 0});
    soldier.AddComponent<NavMeshAgent>().acceleration = 100.0f;
    auto& walker = soldier.AddComponent<Walker>();
    // 0.02 s: exactly one physics step in this frame, which sets the destination.
    stage.world.Frame(GameTime::FixedDeltaTime);
    ASSERT_TRUE(walker.sent);
    EXPECT_EQ(walker.updatePosition.x, 0.0f) << "frame callbacks see the agent before it moves";
    EXPECT_GT(walker.latePosition.x, 0.0f) << "late callbacks see this frame's move";
    EXPECT_FALSE(walker.agent->PathPending());
    // The next frame's physics step sees where the crowd left it.
    const Vector3 moved = walker.latePosition;
    stage.world.Frame(GameTime::FixedDeltaTime);
    EXPECT_EQ(walker.stepPosition, moved);
}

TEST(NavigationFrame, OneCrowdUpdatePerFrameOnScaledTime) {
    // A frame of 0.1 s holds five physics steps but moves the agent once, by the frame's time.
    NavStage stage;
    auto& agent = stage.Agent("soldier", {0, 0, 0});
    agent.acceleration = 1000.0f;
    agent.speed = 2.0f;
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    stage.world.Frame(0.1f);
    stage.world.Frame(0.1f);
    EXPECT_NEAR(agent.GetTransform().Position().x, 0.4f, 0.05f);
    stage.world.SetTimeScale(0.5f);
    stage.world.Frame(0.1f);
    EXPECT_NEAR(agent.GetTransform().Position().x, 0.5f, 0.05f);
}

TEST(NavigationFrame, FrozenGameTimeMovesNoAgentButStillBuildsTheMesh) {
    NavStage stage;
    stage.world.SetTimeScale(0.0f);
    auto& agent = stage.Agent("soldier", {0, 0, 0});
    stage.Frames(1);
    EXPECT_TRUE(stage.surface.HasCrowd()) << "built while the level's instructions show";
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    stage.Frames(60);
    EXPECT_EQ(agent.GetTransform().Position().x, 0.0f);
    EXPECT_TRUE(agent.PathPending());
    stage.world.SetTimeScale(1.0f);
    stage.Frames(30);
    EXPECT_GT(agent.GetTransform().Position().x, 0.5f);
}

} // namespace
} // namespace engine::nav_test
