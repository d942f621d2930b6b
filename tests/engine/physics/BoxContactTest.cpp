#include "PhysicsStage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace engine::physics_test {

TEST(BoxContactTest, AStackOfFiveAwakeBoxesStandsAndKeepsTouching) {
    // Boxes resting on boxes keep their contact points between tests; the stack must stand
    // as it does when every pair is tested every step: each box at its height, each pair
    // touching every step. Bullet's stacks creep sideways over the minutes (some 25 cm in
    // 50 s, tested every step or not); a box half off the one below would fall.
    PhysicsStage stage;
    stage.Ground();
    std::vector<Rigidbody*> boxes;
    std::vector<Recorder*> logs;
    for (int i = 0; i < 5; ++i) {
        Rigidbody& box = stage.Crate("box" + std::to_string(i), {0, 0.5f + static_cast<float>(i), 0}, true);
        box.SetNeverSleeps(true);
        boxes.push_back(&box);
        logs.push_back(&box.Owner().AddComponent<Recorder>());
    }
    stage.Steps(2500); // 50 s
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("box " + std::to_string(i));
        const Vector3 p = boxes[static_cast<std::size_t>(i)]->GetTransform().Position();
        EXPECT_NEAR(0.0f, p.x, 0.35f);
        EXPECT_NEAR(0.0f, p.z, 0.35f);
        EXPECT_NEAR(0.5f + static_cast<float>(i), p.y, 0.02f);
        EXPECT_FALSE(boxes[static_cast<std::size_t>(i)]->IsSleeping());
        const Recorder& log = *logs[static_cast<std::size_t>(i)];
        EXPECT_EQ(0, log.Count("collision exit"));
        // Touching the box below and the one above (the top one only below), every step.
        const int pairs = i == 4 ? 1 : 2;
        EXPECT_EQ(pairs, log.Count("collision enter"));
        EXPECT_GE(log.Count("collision stay"), pairs * 2490);
    }
}

TEST(BoxContactTest, ABoxCreepingTowardsAnotherTouchesInTheStepTheyMeet) {
    // 2 mm a second: far less than a kept contact may drift, so only testing a pair that
    // does not touch yet every step reports the touch when it happens.
    constexpr float speed = 0.002f;
    constexpr float gap = 0.0012f;
    PhysicsStage stage;
    Rigidbody& box = stage.Crate("box", {0, 2, 0});
    auto& log = box.Owner().AddComponent<Recorder>();
    stage.Box("wall", {1 + gap, 2, 0});
    stage.Steps(1);
    box.AddForce({speed, 0, 0}, ForceMode::VelocityChange);
    long met = -1;
    for (long step = 2; step <= 60 && met < 0; ++step) {
        stage.Steps(1);
        if (box.GetTransform().Position().x + 0.5f >= 0.5f + gap)
            met = step;
    }
    ASSERT_GT(met, 0) << "the box reaches the wall";
    stage.Steps(5);
    ASSERT_EQ(1, log.Count("collision enter"));
    EXPECT_NEAR(static_cast<double>(met), static_cast<double>(log.steps.front()), 1.0);
}

} // namespace engine::physics_test
