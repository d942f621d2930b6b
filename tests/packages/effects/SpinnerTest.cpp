/*
 * Turns an object with Spinner and reads its angle about Y, covering a positive rate, a pause, a
 * negative rate and an invalid axis. Speed is in degrees a second.
 */
#include "packages/effects/Spinner.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

constexpr float Frame = 0.02f;

TEST(SpinnerTest, TurnsAtItsRateWhileEnabledAndHoldsItsAngleWhenDisabled) {
    engine::World world;
    auto& head = world.CreateObject("Head");
    auto& spinner = head.AddComponent<effects::Spinner>();
    spinner.speed = 45;
    for (int i = 0; i < 50; ++i) // 1 s
        world.Frame(Frame);
    EXPECT_NEAR(head.GetTransform().LocalEulerAngles().y, 45.0f, 0.05f);
    spinner.SetEnabled(false);
    for (int i = 0; i < 50; ++i)
        world.Frame(Frame);
    EXPECT_NEAR(head.GetTransform().LocalEulerAngles().y, 45.0f, 0.05f);
    spinner.SetEnabled(true);
    spinner.speed = -90;
    for (int i = 0; i < 50; ++i)
        world.Frame(Frame);
    // From 45 degrees, a second at -90 gives -45, which is read back as 315.
    EXPECT_NEAR(head.GetTransform().LocalEulerAngles().y, 315.0f, 0.05f);
}

TEST(SpinnerTest, AZeroAxisIsNamedAndTurnsAboutUp) {
    engine::World world;
    auto detached = world.CreateDetached("Dish");
    // Set while detached, because the axis is checked when the world adopts the object.
    detached->AddComponent<effects::Spinner>().axis = {0, 0, 0};
    auto& dish = world.Adopt(std::move(detached));
    EXPECT_TRUE(world.Log().Contains("Spinner on 'Dish': axis must be a non-zero vector"));
    world.Frame(Frame);
    // The default speed applies: 1.8 degrees in 0.02 s is 90 a second.
    EXPECT_NEAR(dish.GetTransform().LocalEulerAngles().y, 1.8f, 0.01f);
}

} // namespace
