/*
 * Drives small player components on a miniature stage and checks their visible effects: step
 * sounds, the held cursor, walking, and which on-screen controls show. PlayerStage supplies the
 * objects, the input and the Frames call that advances the game in steps of 0.02 s, so a test
 * typically sets a field or an input, runs frames and reads the result. The dead-form test calls
 * the trigger method directly instead, which keeps physics timing out of the check. WalkerStage
 * adds a ready-made walking character to that stage.
 */
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/CharacterController.h"
#include "game/player/FootSteps.h"
#include "game/player/FormControls.h"
#include "game/player/HideMouse.h"
#include "game/player/PlayerHealth.h"
#include "tests/game/player/PlayerStage.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using player_test::Near;
using player_test::PlayerStage;

// The pebble falls 0.2 per frame from a height of 3. After 5 frames it is at 2, still above the
// foot; after 15 it has reached the foot's own position, so the step must have sounded by then.
// Its odd tag shows that the sound does not depend on tags.
TEST(FootStepsTest, AnyColliderEnteringTheStepVolumePlaysTheStepSound) {
    PlayerStage stage;
    engine::GameObject& foot = stage.Object("LeftFoot", {0, 0, 0});
    auto& volume = foot.AddComponent<engine::BoxCollider>();
    volume.SetIsTrigger(true);
    auto& steps = foot.AddComponent<FootSteps>();
    steps.footStep = &stage.Sound("step", &foot);

    engine::GameObject& pebble = stage.Object("pebble", {0, 3, 0});
    pebble.SetTag("Whatever");
    pebble.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
    // Without gravity the speed stays at 10, which keeps the frame counts below exact.
    pebble.AddComponent<engine::Rigidbody>().SetUseGravity(false);
    pebble.GetComponent<engine::Rigidbody>()->SetVelocity({0, -10, 0});
    stage.Frames(5);
    EXPECT_FALSE(steps.footStep->IsPlaying());
    stage.Frames(10);
    EXPECT_TRUE(steps.footStep->IsPlaying());
}

// The health sits on the robot while FootSteps sits on its child, so the foot has to look up its
// parents to learn that the form is dead. No frames run here, so Plays counts the two direct calls
// alone.
TEST(FootStepsTest, ADeadFormTakesNoSteps) {
    PlayerStage stage;
    engine::GameObject& robot = stage.Object("robot", {0, 0, 0});
    auto& health = robot.AddComponent<PlayerHealth>();
    engine::GameObject& foot = stage.Object("LeftFoot", {0, 0, 0}, &robot);
    foot.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    auto& steps = foot.AddComponent<FootSteps>();
    steps.footStep = &stage.Sound("step", &foot);
    engine::GameObject& ground = stage.Object("ground", {0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({10, 1, 10});

    health.isDead = true;
    steps.OnTriggerEnter(*ground.GetComponent<engine::BoxCollider>());
    EXPECT_EQ(0, steps.footStep->Plays());
    health.isDead = false;
    steps.OnTriggerEnter(*ground.GetComponent<engine::BoxCollider>());
    EXPECT_EQ(1, steps.footStep->Plays());
}

TEST(HideMouseTest, EscapeTogglesBetweenTheHeldHiddenCursorAndAFreeOne) {
    PlayerStage stage;
    auto& hide = stage.Object("cursor").AddComponent<HideMouse>();
    // Read before any frame has run: the cursor is taken as soon as the component is in place.
    EXPECT_TRUE(hide.Captured());
    EXPECT_TRUE(stage.input.CursorLocked());
    EXPECT_FALSE(stage.input.CursorVisible());

    const bool capturedAfterPress[] = {false, true, false};
    for (bool captured : capturedAfterPress) {
        // Press and release get a frame each, so the next round's Escape counts as a new press and
        // not as a key still held.
        stage.input.QueueKey("Escape", true);
        stage.Frames(1);
        stage.input.QueueKey("Escape", false);
        stage.Frames(1);
        EXPECT_EQ(hide.Captured(), captured);
        EXPECT_EQ(stage.input.CursorLocked(), captured);
        EXPECT_EQ(stage.input.CursorVisible(), !captured);
    }

    // The loop ends with the cursor free, which this part needs: a change made elsewhere must
    // survive a frame now, while the same kind of change is undone once the cursor is captured.
    stage.input.SetCursorVisible(true);
    stage.Frames(1);
    EXPECT_TRUE(stage.input.CursorVisible()) << "free: left alone";
    stage.input.QueueKey("Escape", true);
    stage.Frames(1);
    stage.input.SetCursorLocked(false);
    stage.Frames(1);
    EXPECT_TRUE(stage.input.CursorLocked()) << "captured: held again every frame";
}

// Members are initialised in the order they are declared, and Make() uses walker, body and
// animator. The controller must therefore stay the last of them, or Make() would work through
// references not yet bound.
struct WalkerStage : PlayerStage {
    engine::GameObject& walker = Object("walker", {0, 1, 0});
    engine::Rigidbody& body = walker.AddComponent<engine::Rigidbody>();
    engine::Animator& animator = walker.AddComponent<engine::Animator>();
    CharacterController& controller;

    explicit WalkerStage(bool ground) : controller(Make()) {
        if (ground)
            Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    }

private:
    CharacterController& Make() {
        using engine::ParameterType;
        // A kinematic body is not pushed by gravity or contacts, so the distance walked comes from
        // the controller alone.
        body.SetIsKinematic(true);
        walker.AddComponent<engine::SphereCollider>();
        animator.controller = &Controller({{"VelocityX", ParameterType::Float},
                                           {"VelocityY", ParameterType::Float},
                                           {"Grounded", ParameterType::Bool}},
                                          1);
        auto& c = walker.AddComponent<CharacterController>();
        c.Human.Speed = 2.0f;
        return c;
    }
};

// Ten steps of 0.02 s at speed 2 cover 0.4. An input of 0.2 still covers 0.4, because the
// direction is normalised, yet the animator receives the raw 0.2. With root motion on, the
// controller leaves the position alone but still feeds the animator.
TEST(CharacterControllerTest, MovesInWorldAxesAtSpeedWithNormalisedRawInput) {
    struct Case {
        float h, v;
        bool rootMotion;
        Vector3 moved; // after 10 steps of 0.02 s at Speed 2
    };
    // A diagonal shares the 0.4 between two axes, about 0.283 on each.
    const float d = 0.4f / std::sqrt(2.0f);
    const Case cases[] = {{1, 0, false, {0.4f, 0, 0}}, {0, -1, false, {0, 0, -0.4f}},
                          {1, 1, false, {d, 0, d}},    {0.2f, 0, false, {0.4f, 0, 0}},
                          {0, 0, false, {}},           {1, 0, true, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("input " + std::to_string(c.h) + ", " + std::to_string(c.v) +
                     (c.rootMotion ? ", root motion" : ""));
        WalkerStage stage(false);
        stage.animator.applyRootMotion = c.rootMotion;
        stage.walker.GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0)); // not used
        stage.axes.SetAxis("test", "Horizontal", c.h);
        stage.axes.SetAxis("test", "Vertical", c.v);
        stage.Frames(1); // the input phase takes the values; this step moves already
        // One of the ten steps is already done, so a tenth of the distance is taken off to recover
        // the starting point: at 0.04 along X, less 0.04, the start is 0.
        const Vector3 start = stage.walker.GetTransform().Position() - c.moved / 10.0f;
        stage.Frames(9);
        EXPECT_TRUE(Near(stage.walker.GetTransform().Position() - start, c.moved, 1e-4f))
            << stage.walker.GetTransform().Position() - start;
        EXPECT_EQ(stage.animator.GetFloat("VelocityX"), c.h);
        EXPECT_EQ(stage.animator.GetFloat("VelocityY"), c.v);
    }
}

// The walker carries its own sphere collider, so the case over nothing also shows that the ray
// does not count the walker itself as ground.
TEST(CharacterControllerTest, GroundedIsADownwardRayHit) {
    for (bool ground : {true, false}) {
        SCOPED_TRACE(ground ? "over a floor" : "over nothing");
        WalkerStage stage(ground);
        stage.Frames(2);
        EXPECT_EQ(stage.animator.GetBool("Grounded"), ground);
    }
}

} // namespace

namespace {

// The truck's controls follow the opposite of the robot set's active state, and each change shows
// after one frame. Nobody calls FormControls directly.
TEST(FormControlsTest, TheTrucksControlsGiveWayToTheRobotsAndComeBack) {
    player_test::PlayerStage stage;
    engine::GameObject& robotControls = stage.Object("TpsSet");
    robotControls.SetActive(false);
    engine::GameObject& stick = stage.Object("DriveStick");
    auto& controls = stage.Object("controls").AddComponent<FormControls>();
    controls.robotControls = &robotControls;
    controls.truckControls = {&stick};
    stage.Frames(1);
    EXPECT_TRUE(stick.ActiveSelf());
    robotControls.SetActive(true);
    stage.Frames(1);
    EXPECT_FALSE(stick.ActiveSelf()) << "one stick in the corner, the robot's";
    robotControls.SetActive(false);
    stage.Frames(1);
    EXPECT_TRUE(stick.ActiveSelf());
}

} // namespace
