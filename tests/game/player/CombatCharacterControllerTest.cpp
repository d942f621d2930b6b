/*
 * Steps a robot on a ground box and compares its velocity, heading, animator values and hit
 * volumes with hand-worked numbers. Movement links one step to the next: a contact report after
 * one physics step grounds the next, which corrects the velocity toward the input and then turns
 * the robot to the camera. Settle() waits for that contact, since without it no input is taken.
 * Attacks run as timed sequences on the world's scheduler, so they are checked against frame
 * tables at 0.02 s per frame.
 */
#include "game/player/CombatCharacterController.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Template.h"
#include "engine/ui/Slider.h"
#include "tests/game/player/PlayerStage.h"

#include <gtest/gtest.h>

namespace {

using engine::Quaternion;
using engine::Vector3;
using player_test::Near;
using player_test::PlayerStage;
using player_test::YawOf;

// Notes in which frame the robot's body got its collision reports.
class ContactLog : public engine::Component, public engine::ContactHandler {
public:
    static constexpr const char* TypeName = "ContactLog";
    void OnCollisionEnter(const engine::Collision&) override { enters.push_back(Time().frameCount); }
    void OnCollisionStay(const engine::Collision&) override { stays.push_back(Time().frameCount); }
    std::vector<std::int64_t> enters, stays;
};

// The robot on a ground box (top face y = 0) under a camera object it takes its heading from.
struct RobotStage : PlayerStage {
    // Members are built in this order, so the stamina bar, which the controller looks up by name,
    // and the view exist before the controller. That one comes last because its setup uses the
    // robot, the animator and both volumes.
    engine::GameObject& ground;
    engine::GameObject& staminaBarObject = Object("StaminaBar");
    engine::Slider& staminaBar = staminaBarObject.AddComponent<engine::Slider>();
    engine::GameObject& view = Object("TpsCamera");
    engine::GameObject& robot;
    engine::Rigidbody& body;
    engine::Animator& animator;
    engine::GameObject& kickVolume;
    engine::GameObject& punchVolume;
    CombatCharacterController& controller;

    // The robot starts with its centre at 0.5, its resting height on the ground's top face.
    // Without ground an empty object takes its place, so the reference still binds. The default
    // mass of 2 rather than 1 makes a change scaled by mass show up in the velocities.
    explicit RobotStage(const std::string& groundTag = "Untagged", bool withGround = true, float mass = 2.0f)
        : ground(withGround ? Box("ground", {0, -0.5f, 0}, {200, 1, 200}) : Object("no ground")),
          robot(Object("Torvane 3rd Person Combat Player", {0, 0.5f, 0})),
          body(robot.AddComponent<engine::Rigidbody>()), animator(robot.AddComponent<engine::Animator>()),
          kickVolume(HitVolume("Kick")), punchVolume(HitVolume("Punch")), controller(AddController()) {
        ground.SetTag(groundTag);
        body.SetMass(mass);
    }

    engine::SphereCollider& Kick() { return *kickVolume.GetComponent<engine::SphereCollider>(); }
    engine::SphereCollider& Punch() { return *punchVolume.GetComponent<engine::SphereCollider>(); }
    void Hold(float h, float v) {
        axes.SetAxis("test", "Horizontal", h);
        axes.SetAxis("test", "Vertical", v);
    }
    // Steps until a step has reported ground contact; false if none did within the frames.
    bool Settle(int frames = 50) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            // Reported after this step's physics, so the step after Settle() returns is the first
            // that moves on input.
            if (controller.Grounded())
                return true;
        }
        return false;
    }
    Vector3 Flat(Vector3 v) const { return {v.x, 0, v.z}; }

private:
    // Runs in the initialiser list after robot is bound, as the volume becomes its child. The
    // collider starts disabled, so one found enabled was opened by the controller.
    engine::GameObject& HitVolume(const std::string& name) {
        engine::GameObject& volume = world.CreateObject(name + "Collider", &robot);
        volume.GetTransform().SetLocalPosition({0, 0.5f, 0.8f});
        volume.SetTag("Hitbox");
        auto& sphere = volume.AddComponent<engine::SphereCollider>();
        sphere.SetIsTrigger(true);
        sphere.SetRadius(0.3f);
        sphere.SetEnabled(false);
        return volume;
    }
    CombatCharacterController& AddController() {
        using engine::ParameterType;
        robot.SetTag("Player");
        robot.AddComponent<engine::BoxCollider>();
        // Kicks use "Attack2" and punches "Attack1"; both are bools that stay set until a sequence
        // resets them, while jump and power are triggers.
        animator.controller = &Controller({{"AxisX", ParameterType::Float},
                                           {"AxisY", ParameterType::Float},
                                           {"JumpLong", ParameterType::Trigger},
                                           {"Power1", ParameterType::Trigger},
                                           {"Attack1", ParameterType::Bool},
                                           {"Attack2", ParameterType::Bool}},
                                          4);
        auto& c = robot.AddComponent<CombatCharacterController>();
        c.Camera = &view;
        c.KickCollider = &kickVolume;
        c.PunchCollider = &punchVolume;
        c.KickSound = &Sound("KickSound", &robot);
        c.PunchSound = &Sound("PunchSound", &robot);
        return c;
    }
};

TEST(RobotMovementTest, FirstGroundedStepCorrectsTowardTheUnnormalisedInputWithinTheBound) {
    struct Case {
        float walkSpeed, h, v;
        Vector3 change;
    };
    // The target is walkSpeed times the raw input, so a diagonal is faster than a straight line.
    // The correction toward it is cut at 10 on each axis: 20 with input 1 gives 10, and a diagonal
    // gives 10 on both.
    const Case cases[] = {
        {6, 1, 1, {6, 0, 6}},                              // diagonal: 6 x sqrt 2, about 8.49
        {6, 0.5f, 0, {3, 0, 0}},   {20, 0, 1, {0, 0, 10}}, // 20 away: 10 per step at most
        {20, -1, 1, {-10, 0, 10}},                         // bounded on x and on z separately
        {20, 0, -1, {0, 0, -10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("walkSpeed " + std::to_string(c.walkSpeed) + " input " + std::to_string(c.h) + ", " +
                     std::to_string(c.v));
        RobotStage stage;
        stage.controller.walkSpeed = c.walkSpeed;
        ASSERT_TRUE(stage.Settle());
        stage.Frames(5);
        stage.Hold(c.h, c.v);
        stage.Frames(1);
        EXPECT_TRUE(Near(stage.controller.VelocityChange(), c.change, 1e-2f))
            << stage.controller.VelocityChange();
        EXPECT_NEAR(stage.Flat(stage.body.Velocity()).Magnitude(), c.change.Magnitude(), 0.2f)
            << "applied as a velocity change whatever the mass (2), less ground friction";
    }
    // Uses the default walkSpeed; 6 x sqrt 2 = 8.485 confirms that it is 6 and that the input is
    // not normalised.
    RobotStage diagonal;
    ASSERT_TRUE(diagonal.Settle());
    diagonal.Hold(1, 1);
    diagonal.Frames(1);
    EXPECT_NEAR(diagonal.controller.VelocityChange().Magnitude(), 8.485f, 0.01f);
}

TEST(RobotMovementTest, LargeSpeedDifferenceClosesAtMostTenPerStepOnEachAxis) {
    RobotStage stage;
    stage.controller.walkSpeed = 25;
    ASSERT_TRUE(stage.Settle());
    stage.Hold(1, 1);
    // From rest toward 25 the speed goes 10, 20, 25: the last step needs 5 and so is not cut. With
    // both axes cut separately, a step's whole change can reach about 14.1.
    for (int step = 1; step <= 3; ++step) {
        stage.Frames(1);
        const Vector3 change = stage.controller.VelocityChange();
        EXPECT_LE(std::fabs(change.x), 10.0f) << "step " << step;
        EXPECT_LE(std::fabs(change.z), 10.0f) << "step " << step;
        EXPECT_EQ(change.y, 0.0f);
        EXPECT_NEAR(stage.body.Velocity().z, std::min(10.0f * static_cast<float>(step), 25.0f), 0.5f)
            << "step " << step;
    }
}

TEST(RobotMovementTest, HeadingFollowsTheFlattenedCameraAfterTheTargetIsTaken) {
    RobotStage stage;
    stage.view.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    ASSERT_TRUE(stage.Settle());
    stage.Frames(3);
    EXPECT_NEAR(YawOf(stage.robot.GetTransform()), 90.0f, 0.01f) << "grounded steps face the camera";

    stage.view.GetTransform().SetRotation(Quaternion::Euler(30, 180, 0)); // looking down, backward
    // The robot still faces 90, so forward input first gives +x. After that the same step turns it
    // to 180, and the next step's target is (0, 0, -6); the 30 degrees of camera pitch are
    // dropped.
    stage.Hold(0, 1);
    stage.Frames(1);
    EXPECT_TRUE(Near(stage.controller.VelocityChange(), {6, 0, 0}, 0.05f))
        << "this step's target still uses the old heading: " << stage.controller.VelocityChange();
    EXPECT_NEAR(YawOf(stage.robot.GetTransform()), 180.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(stage.robot.GetTransform().Rotation(), Quaternion::Euler(0, 180, 0)), 0.0f,
                0.01f)
        << "no pitch taken from the camera";
    stage.Frames(1);
    EXPECT_NEAR(stage.controller.VelocityChange().z, -6.0f, 0.05f);
}

TEST(RobotGroundTest, OnlyUntaggedGroundGroundsUnlessAnythingIsAllowed) {
    struct Case {
        const char* groundTag;
        bool onlyUntagged;
        bool grounded;
    };
    const Case cases[] = {{"Untagged", true, true}, {"Ramp", true, false}, {"Ramp", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.groundTag) + (c.onlyUntagged ? ", only untagged" : ", any ground"));
        RobotStage stage(c.groundTag);
        stage.controller.onlyJumpOnUntagged = c.onlyUntagged;
        // Held from the start, so input taken on the ramp would show as motion or in AxisY.
        stage.Hold(0, 1);
        const bool grounded = stage.Settle(30);
        EXPECT_EQ(grounded, c.grounded);
        stage.Frames(10);
        if (c.grounded) {
            EXPECT_GT(stage.body.Velocity().z, 5.0f);
            EXPECT_FLOAT_EQ(stage.animator.GetFloat("AxisY"), 1.0f);
        } else {
            EXPECT_EQ(stage.controller.VelocityChange(), Vector3{}) << "no input is taken";
            EXPECT_NEAR(stage.Flat(stage.body.Velocity()).Magnitude(), 0.0f, 1e-3f);
            EXPECT_EQ(stage.animator.GetFloat("AxisY"), 0.0f);
            EXPECT_NEAR(stage.robot.GetTransform().Position().y, 0.5f, 0.05f)
                << "gravity holds it on the ramp";
        }
    }
}

// Engine fact: contact reports come after the physics step, and a first touch reports
// enter, not stay; so a step is grounded only by the stay report of the step before.
TEST(RobotGroundTest, AStepIsGroundedByTheStayReportOfTheStepBefore) {
    RobotStage stage;
    // A little above the resting height of 0.5, so the robot falls before its first touch.
    stage.robot.GetTransform().SetPosition({0, 0.6f, 0});
    auto& log = stage.robot.AddComponent<ContactLog>();
    stage.Hold(0, 1);
    std::int64_t firstMoving = -1;
    for (int i = 0; i < 40 && firstMoving < 0; ++i) {
        stage.Frames(1);
        if (stage.Flat(stage.body.Velocity()).Magnitude() > 1.0f)
            firstMoving = stage.world.Time().frameCount;
        // Grounded() is true after a frame exactly when that frame brought a stay report, which
        // the next step then uses.
        EXPECT_EQ(stage.controller.Grounded(),
                  !log.stays.empty() && log.stays.back() == stage.world.Time().frameCount)
            << "frame " << stage.world.Time().frameCount;
    }
    ASSERT_FALSE(log.enters.empty());
    ASSERT_FALSE(log.stays.empty());
    EXPECT_GT(log.enters.front(), 1) << "it fell first";
    // If the touch falls in frame n, the stay comes in n + 1 and the first movement in n + 2.
    EXPECT_EQ(log.stays.front(), log.enters.front() + 1);
    EXPECT_EQ(firstMoving, log.stays.front() + 1);
}

TEST(RobotGroundTest, InTheAirOnlyTheOwnGravityActsWhateverTheMass) {
    struct Case {
        float mass, gravity, fallSpeed; // after 10 steps
    };
    // Ten steps last 0.2 s, so the speed is gravity x 0.2: 2 for 10 and 4 for 20. Masses 1 and 2
    // give the same, so it acts as an acceleration.
    const Case cases[] = {{1, 10, 2}, {2, 10, 2}, {2, 20, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mass " + std::to_string(c.mass) + " gravity " + std::to_string(c.gravity));
        RobotStage stage("Untagged", false, c.mass);
        stage.controller.gravity = c.gravity;
        // Checked before a frame has run: the engine's gravity is already off, or it would add to
        // the controller's own.
        EXPECT_FALSE(stage.body.UseGravity());
        EXPECT_TRUE(stage.body.FreezeRotation());
        // Input is held to show that it changes neither velocity nor animator while there is no
        // ground.
        stage.Hold(1, 1);
        stage.Frames(10);
        EXPECT_NEAR(stage.body.Velocity().y, -c.fallSpeed, 1e-3f);
        EXPECT_NEAR(stage.Flat(stage.body.Velocity()).Magnitude(), 0.0f, 1e-4f);
        EXPECT_EQ(stage.animator.GetFloat("AxisX"), 0.0f) << "the floats keep their last values";
    }
}

TEST(RobotStaminaTest, StartsFullStaysFullAndTheBarShowsIt) {
    RobotStage stage;
    EXPECT_EQ(stage.controller.staminaBar.Get(), &stage.staminaBar) << "found by name";
    stage.Hold(0, 1);
    ASSERT_TRUE(stage.Settle());
    stage.Frames(20);
    EXPECT_EQ(stage.controller.Stamina(), 1.0f);
    EXPECT_EQ(stage.staminaBar.Value(), 1.0f);
}

struct AttackRow {
    int frame; // after the first attack call, 0.02 s each
    bool volume;
    bool isKick;
    bool flag; // "Attack2" for kicks, "Attack1" for punches
    float layerWeight;
    // Sequences still running for the controller, one for each attack call that has not ended.
    int sequences;
};

TEST(RobotMeleeTest, ASecondKickOneSecondInIsCutShortByTheFirstKicksResets) {
    RobotStage stage;
    stage.Frames(1);
    stage.controller.Kick();
    // The volume opens 0.1 s after the call, at frame 5, and the resets come at 2.1 s, frame 105;
    // by frame 4 the flag, IsKick and the layer weight have already changed. The second kick at
    // frame 50 neither cancels the first nor restarts its clock, so at frame 105 the volume closes
    // 1.1 s into the second kick. The second sequence runs on to frame 155 and finds everything at
    // rest.
    const AttackRow rows[] = {
        {4, false, true, true, 0, 1},
        {5, true, true, true, 0, 1},
        {50, true, true, true, 0, 1},
        // the second Kick() comes here
        {54, true, true, true, 0, 2},
        {55, true, true, true, 0, 2},
        {104, true, true, true, 0, 2},
        {105, false, false, false, 1, 1}, // 2.1 s: the first kick's resets, mid second kick
        {154, false, false, false, 1, 1},
        {155, false, false, false, 1, 0}, // 3.1 s: the second's
    };
    int frame = 0;
    for (const auto& row : rows) {
        stage.Frames(row.frame - frame);
        frame = row.frame;
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(stage.Kick().Enabled(), row.volume);
        EXPECT_EQ(stage.controller.IsKick, row.isKick);
        EXPECT_EQ(stage.animator.GetBool("Attack2"), row.flag);
        EXPECT_EQ(stage.animator.GetLayerWeight(3), row.layerWeight);
        EXPECT_EQ(stage.world.GetScheduler().RunningCount(&stage.controller), row.sequences);
        // Called after the checks of frame 50, so the new sequence first counts in the row for
        // frame 54.
        if (frame == 50)
            stage.controller.Kick();
    }
    EXPECT_FALSE(stage.Punch().Enabled());
}

TEST(RobotMeleeTest, PunchOpensItsVolumeFrom0_2To1_7sAndLeavesTheKickFlag) {
    RobotStage stage;
    stage.Frames(1);
    // Both calls come in the same frame, so both clocks start together. The punch volume is open
    // from 0.2 s, frame 10, to 1.7 s, frame 85; its reset also puts the layer weight back to 1
    // although the kick runs on to frame 105. IsKick belongs to the kick and is left alone by the
    // punch.
    stage.controller.Kick();
    stage.controller.Punch();
    const AttackRow rows[] = {
        {9, false, true, true, 0, 2},     {10, true, true, true, 0, 2}, {84, true, true, true, 0, 2},
        {85, false, true, false, 1, 1}, // punch over; the kick still runs and IsKick holds
        {105, false, false, false, 1, 0},
    };
    int frame = 0;
    for (const auto& row : rows) {
        stage.Frames(row.frame - frame);
        frame = row.frame;
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(stage.Punch().Enabled(), row.volume);
        EXPECT_EQ(stage.controller.IsKick, row.isKick);
        EXPECT_EQ(stage.animator.GetBool("Attack1"), row.flag);
        EXPECT_EQ(stage.animator.GetLayerWeight(3), row.layerWeight);
        EXPECT_EQ(stage.world.GetScheduler().RunningCount(&stage.controller), row.sequences);
    }
}

// Hiding the robot mid-attack (a transformation) ends the attack sequences before their
// resets; the robot must come back at rest, or every later punch would count as a kick.
TEST(RobotMeleeTest, AnAttackCutShortByHidingOrDisablingTheRobotLeavesNothingArmed) {
    for (const bool deactivate : {true, false}) {
        SCOPED_TRACE(deactivate ? "object deactivated" : "controller disabled");
        RobotStage stage;
        stage.Frames(1);
        stage.controller.Kick();
        stage.controller.Punch();
        stage.Frames(20); // both volumes open
        ASSERT_TRUE(stage.Kick().Enabled());
        ASSERT_TRUE(stage.Punch().Enabled());
        if (deactivate)
            stage.robot.SetActive(false);
        else
            stage.controller.SetEnabled(false);
        // No frame is stepped before these checks, so the disabling itself must do the reset; the
        // sequences no longer get to it.
        EXPECT_FALSE(stage.Kick().Enabled());
        EXPECT_FALSE(stage.Punch().Enabled());
        EXPECT_FALSE(stage.controller.IsKick);
        EXPECT_FALSE(stage.animator.GetBool("Attack1"));
        EXPECT_FALSE(stage.animator.GetBool("Attack2"));
        EXPECT_EQ(stage.animator.GetLayerWeight(3), 1.0f);
        // 3 s is longer than either attack, so the resets of both would have fallen due in this
        // time.
        stage.Frames(150);
        if (deactivate)
            stage.robot.SetActive(true);
        else
            stage.controller.SetEnabled(true);
        stage.Frames(1);
        stage.controller.Punch();
        stage.Frames(10);
        EXPECT_TRUE(stage.Punch().Enabled());
        EXPECT_FALSE(stage.Kick().Enabled());
        EXPECT_FALSE(stage.controller.IsKick) << "a punch after the cut-short kick is a punch";
    }
}

TEST(RobotMeleeTest, HitSoundsPlayWhenTheVolumesOpen) {
    RobotStage stage;
    stage.Frames(1);
    stage.controller.Kick();
    stage.controller.Punch();
    // Frame 4 is 0.08 s, before the kick opens at 0.1 s; the fifth frame reaches it, and five more
    // reach the punch's 0.2 s.
    stage.Frames(4);
    EXPECT_FALSE(stage.controller.KickSound->IsPlaying());
    stage.Frames(1);
    EXPECT_TRUE(stage.controller.KickSound->IsPlaying());
    EXPECT_FALSE(stage.controller.PunchSound->IsPlaying());
    stage.Frames(5);
    EXPECT_TRUE(stage.controller.PunchSound->IsPlaying());
}

TEST(RobotActionTest, JumpAndPowerOnlyFireTheirTriggers) {
    RobotStage stage;
    ASSERT_TRUE(stage.Settle());
    stage.Frames(5);
    const Vector3 before = stage.robot.GetTransform().Position();
    stage.controller.Jump();
    stage.controller.Power1();
    // Read before another frame runs, as the animator may use up a trigger when it updates.
    EXPECT_TRUE(stage.animator.GetBool("JumpLong"));
    EXPECT_TRUE(stage.animator.GetBool("Power1"));
    stage.Frames(10);
    EXPECT_TRUE(Near(stage.robot.GetTransform().Position(), before, 1e-2f)) << "no jump animation, no motion";
}

TEST(RobotActionTest, GroundEffectShowsTheEffectAndPowerEffectCopiesTheTemplateAtPowerPos) {
    RobotStage stage;
    engine::GameObject& impact = stage.Object("impact");
    // Hidden first, so that finding it active proves GroundEffect() showed it; the object is
    // reused in place, not copied.
    impact.SetActive(false);
    engine::GameObject& muzzle = stage.Object("powerPos", {1, 2, 3});
    muzzle.GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
    engine::Template power("Power", engine::Json::parse(R"({"id": "p", "name": "PowerBlast"})"),
                           "power.json");
    stage.controller.effect = &impact;
    stage.controller.powerPos = &muzzle;
    stage.controller.power1 = &power;

    stage.controller.GroundEffect();
    EXPECT_TRUE(impact.ActiveSelf());
    stage.controller.PowerEffect();
    stage.controller.PowerEffect();
    int copies = 0;
    // Copies are roots of the world, not children of powerPos, and take its position and heading;
    // two calls leave two.
    for (const auto& root : stage.world.Roots())
        if (root->Name() == "PowerBlast") {
            ++copies;
            EXPECT_TRUE(Near(root->GetTransform().Position(), {1, 2, 3}, 1e-5f));
            EXPECT_NEAR(YawOf(root->GetTransform()), 45.0f, 1e-3f);
        }
    EXPECT_EQ(copies, 2);
}

} // namespace
