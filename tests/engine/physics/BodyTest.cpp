/*
 * Steps crates through a PhysicsStage and checks how a Rigidbody answers to forces, gravity, drag,
 * freezing and moves of its Transform. Forces wait in the body until the next fixed step of 0.02
 * s, which changes the velocity and then shows in the Transform. In the other direction, a
 * Transform set between steps is taken over by the body as a teleport. Kinematic bodies ignore
 * forces and follow their Transform or MovePosition instead. Expected numbers are worked out from
 * the step length, so a change of that length changes them as well.
 */
#include "tests/engine/physics/PhysicsStage.h"

#include <gtest/gtest.h>

namespace engine::physics_test {
namespace {

constexpr float kTol = 1e-4f;

struct ForceCase {
    ForceMode mode;
    float expectedChange; // along z after one step, for 10 units on a 2 kg body
};

class ForceModeTest : public ::testing::TestWithParam<ForceCase> {};

// Mass and step length count differently in each mode: Force gives 10 * 0.02 / 2 = 0.1,
// Acceleration 10 * 0.02 = 0.2, Impulse 10 / 2 = 5 and VelocityChange the full 10. The second step
// must add nothing, so what was gathered has to be cleared after use.
TEST_P(ForceModeTest, ChangesVelocityInTheNextStepOnly) {
    PhysicsStage stage;
    Rigidbody& body = stage.Crate("crate", {0, 5, 0});
    body.SetMass(2.0f);
    body.AddForce({0, 0, 10}, GetParam().mode);
    EXPECT_EQ(Vector3{}, body.Velocity()) << "applied before the step";

    stage.Steps(1);
    EXPECT_NEAR(GetParam().expectedChange, body.Velocity().z, kTol);
    EXPECT_NEAR(0.0f, body.Velocity().x, kTol);
    EXPECT_NEAR(0.0f, body.Velocity().y, kTol);

    stage.Steps(1); // nothing added since: the velocity holds
    EXPECT_NEAR(GetParam().expectedChange, body.Velocity().z, kTol);
}

// DT = 0.02 s, m = 2 kg, 10 units: F*DT/m, a*DT, J/m, dv.
INSTANTIATE_TEST_SUITE_P(PerStep, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 0.1f},
                                           ForceCase{ForceMode::Acceleration, 0.2f},
                                           ForceCase{ForceMode::Impulse, 5.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST(RigidbodyTest, ForcesAddUpWithinOneStep) {
    PhysicsStage stage;
    Rigidbody& body = stage.Crate("crate", {0, 5, 0});
    body.SetMass(2.0f);
    body.AddForce({0, 0, 10}, ForceMode::Impulse);
    body.AddForce({0, 0, 10}, ForceMode::Force);
    stage.Steps(1);
    // The impulse gives 10 / 2 = 5 and the force 10 * 0.02 / 2 = 0.1; both calls are kept, though
    // their modes differ.
    EXPECT_NEAR(5.1f, body.Velocity().z, kTol);
}

TEST(RigidbodyTest, KinematicBodyIgnoresEveryForceMode) {
    PhysicsStage stage;
    Rigidbody& body = stage.Crate("lift", {0, 5, 0}, true);
    body.SetIsKinematic(true);
    for (ForceMode mode :
         {ForceMode::Force, ForceMode::Acceleration, ForceMode::Impulse, ForceMode::VelocityChange})
        body.AddForce({3, 4, 5}, mode);
    body.AddTorque({0, 9, 0}, ForceMode::VelocityChange);
    // A velocity set by hand is ignored like the forces, or the body would have drifted after five
    // steps.
    body.SetVelocity({1, 1, 1});
    stage.Steps(5);
    // Compared exactly, without a tolerance: a kinematic body that was not moved must not pick up
    // even a rounding error.
    EXPECT_EQ(Vector3{}, body.Velocity());
    EXPECT_EQ(Vector3{}, body.AngularVelocity());
    EXPECT_EQ((Vector3{0, 5, 0}), body.GetTransform().Position()) << "no gravity either";
}

TEST(RigidbodyTest, FrozenRotationNeverTurnsWhileAFreeBodyDoes) {
    PhysicsStage stage;
    Rigidbody& frozen = stage.Crate("frozen", {-5, 5, 0});
    Rigidbody& free = stage.Crate("free", {5, 5, 0});
    frozen.SetFreezeRotation(true);
    // Both crates get the same torque and the same push, so the freeze is the only difference
    // between them.
    for (Rigidbody* body : {&frozen, &free}) {
        body->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
        // The push acts 0.5 off the centre: (0.5, 0, 0) x (0, 0, 10) = (0, -5, 0), a turn against
        // the added torque about +y. The two partly cancel rather than add up.
        body->AddForceAtPosition({0, 0, 10}, body->GetTransform().Position() + Vector3{0.5f, 0, 0},
                                 ForceMode::Impulse);
    }
    stage.Steps(10);
    EXPECT_EQ(Quaternion::Identity(), frozen.GetTransform().Rotation());
    EXPECT_EQ(Vector3{}, frozen.AngularVelocity());
    // An impulse of 10 gives a speed of 10, so the crate's mass is 1 here. None of the push is
    // lost to the turn that the freeze suppresses.
    EXPECT_NEAR(10.0f, frozen.Velocity().z, kTol) << "the push still moves it";
    EXPECT_GT(Quaternion::Angle(Quaternion::Identity(), free.GetTransform().Rotation()), 5.0f);
}

TEST(RigidbodyTest, GravityOnlyWhenUsed) {
    PhysicsStage stage;
    Rigidbody& floating = stage.Crate("floating", {-5, 5, 0}, false);
    Rigidbody& falling = stage.Crate("falling", {5, 5, 0}, true);
    stage.Steps(10);
    EXPECT_EQ((Vector3{-5, 5, 0}), floating.GetTransform().Position());
    EXPECT_EQ(Vector3{}, floating.Velocity());
    // Ten steps of 0.02 s are 0.2 s of fall, which gives -1.962.
    EXPECT_NEAR(-9.81f * 0.2f, falling.Velocity().y, 1e-3f);
    EXPECT_LT(falling.GetTransform().Position().y, 5.0f) << "the transform follows the body";

    // Switching it off keeps the velocity it has.
    falling.SetUseGravity(false);
    const float vy = falling.Velocity().y;
    stage.Steps(3);
    EXPECT_NEAR(vy, falling.Velocity().y, kTol);
}

TEST(RigidbodyTest, DragSlowsByOneOverOnePlusDragTimesStep) {
    PhysicsStage stage;
    Rigidbody& body = stage.Crate("puck", {0, 5, 0});
    body.SetDrag(5.0f);
    body.SetVelocity({0, 0, 11});
    stage.Steps(1);
    // The speed is divided by 1 + 5 * 0.02 = 1.1, so 11 becomes 10 after one step.
    EXPECT_NEAR(11.0f / 1.1f, body.Velocity().z, 1e-3f);
}

TEST(RigidbodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    PhysicsStage stage;
    Rigidbody& body = stage.Crate("crate", {0, 5, 0});
    body.SetVelocity({1, 0, 0});
    stage.Steps(1);
    EXPECT_NEAR(0.02f, body.GetTransform().Position().x, kTol);

    body.GetTransform().SetPosition({10, 2, 0});
    // The velocity is kept in world axes: after this quarter turn the crate still travels along x,
    // not along its own turned axis.
    body.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    stage.Steps(1);
    // The step starts from the new place and adds 1 * 0.02 to it, hence 10.02. Body and Transform
    // must agree afterwards, or the next step would take the difference for another teleport.
    EXPECT_TRUE(Near({10.02f, 2, 0}, body.Position(), kTol)) << body.Position();
    EXPECT_TRUE(Near({10.02f, 2, 0}, body.GetTransform().Position(), kTol));
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(0, 90, 0), body.Rotation()), 0.01f);
    EXPECT_NEAR(1.0f, body.Velocity().x, kTol);
}

TEST(RigidbodyTest, KinematicBodyFollowsItsTransformAndMovePosition) {
    PhysicsStage stage;
    Rigidbody& body = stage.Crate("platform", {0, 0, 0});
    body.SetIsKinematic(true);

    body.GetTransform().SetPosition({0, 0, 8});
    stage.Steps(1);
    RaycastHit hit;
    // A ray finds the collider at z = 8, which shows that the shape in the physics world moved and
    // not just the Transform.
    ASSERT_TRUE(stage.physics.Raycast({0, 5, 8}, Vector3::Down(), 10, PhysicsSystem::AllLayers, hit));
    EXPECT_EQ(&body.Owner(), hit.gameObject.Get());
    EXPECT_EQ(Vector3{}, body.Velocity()) << "a teleport gives no velocity";

    body.MovePosition({0, 0, 9});
    stage.Steps(1);
    EXPECT_TRUE(Near({0, 0, 9}, body.GetTransform().Position(), kTol)) << "the transform follows the move";
    // Unlike the teleport above, MovePosition makes a velocity out of the distance: 1 / 0.02 = 50.
    // This is what lets a kinematic body push others.
    EXPECT_NEAR(50.0f, body.Velocity().z, 0.01f) << "a move sweeps: 1 unit in one step";

    body.MoveRotation(Quaternion::Euler(0, 30, 0));
    stage.Steps(1);
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(0, 30, 0), body.GetTransform().Rotation()), 0.01f);
    EXPECT_TRUE(Near({0, 0, 9}, body.GetTransform().Position(), kTol)) << "a turn alone does not move it";
}

TEST(RigidbodyTest, KinematicBodyPushesADynamicOne) {
    PhysicsStage stage;
    // Both boxes are 1 wide, so centres 1.05 apart leave a gap of 0.05, which the first move
    // closes.
    Rigidbody& pusher = stage.Crate("pusher", {0, 0.5f, -1.05f});
    pusher.SetIsKinematic(true);
    Rigidbody& crate = stage.Crate("crate", {0, 0.5f, 0});
    // Ten moves of 0.05, one in each step, take the pusher to -0.55. Its front face ends at -0.05,
    // past the crate's starting rear face at -0.5, so the crate has to give way.
    for (int i = 1; i <= 10; ++i) {
        pusher.MovePosition({0, 0.5f, -1.05f + 0.05f * static_cast<float>(i)});
        stage.Steps(1);
    }
    EXPECT_GT(crate.GetTransform().Position().z, 0.1f);
    EXPECT_TRUE(Near({0, 0.5f, -0.55f}, pusher.GetTransform().Position(), kTol));
}

TEST(RigidbodyTest, SwitchingToDynamicLetsItFall) {
    PhysicsStage stage;
    Rigidbody& body = stage.Crate("truck", {0, 5, 0}, true);
    body.SetIsKinematic(true);
    stage.Steps(5);
    EXPECT_EQ((Vector3{0, 5, 0}), body.GetTransform().Position());
    // Gravity was switched on from the start; the kinematic flag alone held the body up.
    body.SetIsKinematic(false);
    stage.Steps(5);
    EXPECT_LT(body.GetTransform().Position().y, 5.0f);
}

// Pushes once, from its frame callback.
class Pusher : public Component {
public:
    static constexpr const char* TypeName = "Pusher";
    // Needs a Rigidbody on the same object. The flag limits the push to the first frame, so a
    // second Update cannot double the expected speed of 4.
    void Update() override {
        if (!pushed)
            Owner().GetComponent<Rigidbody>()->AddForce({0, 0, 4}, ForceMode::VelocityChange);
        pushed = true;
    }
    bool pushed = false;
};

TEST(RigidbodyTest, AddForceOutsideAFixedStepLandsInTheNextStep) {
    PhysicsStage stage;
    Rigidbody& body = stage.Crate("crate", {0, 5, 0});
    body.Owner().AddComponent<Pusher>();
    // 0.01 s is half a fixed step, so this frame runs Update but no physics. The push has to wait
    // in the body until the second frame completes the 0.02 s.
    stage.world.Frame(0.01f); // no step yet; Update pushes
    EXPECT_EQ(Vector3{}, body.Velocity());
    stage.world.Frame(0.01f); // one step
    EXPECT_NEAR(4.0f, body.Velocity().z, kTol);
}

TEST(RigidbodyTest, BodiesStayOnTheGround) {
    PhysicsStage stage;
    stage.Ground();
    Rigidbody& crate = stage.Crate("crate", {0, 2, 0}, true);
    auto& ballObject = stage.Object("ball", {3, 2, 0});
    ballObject.AddComponent<SphereCollider>();
    Rigidbody& ball = ballObject.AddComponent<Rigidbody>();
    // 150 steps are 3 s. The fall of 1.5 units takes about 0.55 s, which leaves more than two
    // seconds at rest for the crate to fall asleep.
    stage.Steps(150);
    EXPECT_NEAR(0.5f, crate.GetTransform().Position().y, 0.05f);
    EXPECT_NEAR(0.5f, ball.GetTransform().Position().y, 0.05f);
    EXPECT_TRUE(crate.IsSleeping()) << "at rest for over two seconds";
}

} // namespace
} // namespace engine::physics_test
