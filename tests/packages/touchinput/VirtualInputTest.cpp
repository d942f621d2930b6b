/*
 * Checks how named sources, keyboard keys and frame time combine into the axis and button values
 * that VirtualInput reports. Each test builds its own key input and virtual input outside the
 * world's systems, so their input phase runs only when Step calls it. A value set by SetAxis or
 * SetButton, or a key queued on the Input, is read back after at least one Step.
 */
#include "packages/touchinput/VirtualInput.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace {

using touchinput::VirtualInput;

// Runs one input phase of `dt` real seconds.
void Step(engine::World& world, engine::Input& keys, VirtualInput& input, float dt) {
    // The order matters: the frame gives the world its time step, then the keys take in their
    // queued events, and the virtual input reads them last. With the last two swapped, a queued
    // key would show up one step late.
    world.Frame(dt);
    keys.OnInput(world);
    input.OnInput(world);
}

TEST(VirtualInput, SmoothedAxisClimbsAtSensitivityAndFallsAtGravity) {
    engine::World world;
    engine::Input keys;
    VirtualInput input(&keys);
    input.SetAxis("script", "Vertical", 1.0f);
    Step(world, keys, input, 0.1f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
    // The raw value jumps to 1 at once, while the smoothed one climbs 3 per second: 3 * 0.1 = 0.3.
    // Five more steps would give 1.8, so the climb has to stop at the target of 1.
    EXPECT_NEAR(input.GetAxis("Vertical"), 0.3f, 1e-5f);
    for (int i = 0; i < 5; ++i)
        Step(world, keys, input, 0.1f);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);
    input.SetAxis("script", "Vertical", 0.0f);
    Step(world, keys, input, 0.1f);
    // The fall is also 3 per second, so one step takes 1.0 down to 0.7.
    EXPECT_NEAR(input.GetAxis("Vertical"), 0.7f, 1e-5f);
}

TEST(VirtualInput, ReversalSnapsThroughZero) {
    engine::World world;
    engine::Input keys;
    VirtualInput input(&keys);
    input.SetAxis("script", "Horizontal", 1.0f);
    for (int i = 0; i < 5; ++i)
        Step(world, keys, input, 0.1f);
    input.SetAxis("script", "Horizontal", -1.0f);
    Step(world, keys, input, 0.1f);
    // Without the snap, one step would only bring 1.0 down to 0.7. Dropping to 0 first and then
    // climbing 0.3 the other way gives -0.3.
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.3f, 1e-5f);
}

TEST(VirtualInput, ValuesAreClampedAndStrongestSourceWins) {
    engine::World world;
    engine::Input keys;
    VirtualInput input(&keys);
    input.SetAxis("joystick", "Horizontal", 0.4f);
    input.SetAxis("script", "Horizontal", -7.0f);
    Step(world, keys, input, 0.02f);
    // -7 is clamped to -1, and its size of 1 beats 0.4. The sources are not added up, which would
    // give -0.6.
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
    input.ReleaseAll("script");
    Step(world, keys, input, 0.02f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.4f);
}

TEST(VirtualInput, KeyboardFeedsAxesAndButtons) {
    engine::World world;
    engine::Input keys;
    VirtualInput input(&keys);
    keys.QueueKey("w", true);
    keys.QueueKey("a", true);
    keys.QueueKey("space", true);
    Step(world, keys, input, 0.02f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    keys.QueueKey("d", true); // a and d together cancel out
    Step(world, keys, input, 0.02f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_TRUE(input.GetButton("Jump"));
    EXPECT_FALSE(input.GetButtonDown("Jump"));
}

TEST(VirtualInput, ButtonEdgesLastOneFrameAndAnySourceHolds) {
    engine::World world;
    engine::Input keys;
    VirtualInput input(&keys);
    input.SetButton("touch", "Fire3", true);
    input.SetButton("script", "Fire3", true);
    Step(world, keys, input, 0.02f);
    EXPECT_TRUE(input.GetButtonDown("Fire3"));
    // One of two holders lets go, so the button stays down and no up edge is reported. The edge
    // comes with the last release.
    input.SetButton("touch", "Fire3", false);
    Step(world, keys, input, 0.02f);
    EXPECT_TRUE(input.GetButton("Fire3"));
    EXPECT_FALSE(input.GetButtonUp("Fire3"));
    input.SetButton("script", "Fire3", false);
    Step(world, keys, input, 0.02f);
    EXPECT_TRUE(input.GetButtonUp("Fire3"));
    EXPECT_FALSE(input.GetButton("Fire3"));
}

} // namespace
