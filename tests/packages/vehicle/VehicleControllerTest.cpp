/*
 * Drives a truck through the virtual controls, lets the simulation run for a number of frames and
 * checks speed, steering, braking and wheel contact. Most tests start from SettledTruck, so the
 * drop onto the springs does not disturb what they measure. Hold and HoldButton keep their value
 * until changed, so an input set early goes on acting through later steps. Limits are mostly
 * ranges rather than exact numbers, because the results come out of the physics. The last two
 * tests need no driving: they check the log and the type registry.
 */
#include "packages/vehicle/VehicleTypes.h"
#include "tests/packages/vehicle/VehicleStage.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vehicle_test {
namespace {

// Gives each case its readable name in the test output instead of an index. GoogleTest needs these
// names to be unique within a suite and made of letters, digits and underscores.
template <class Case> std::string CaseName(const ::testing::TestParamInfo<Case>& c) {
    return c.param.name;
}

// A truck on the floor that has settled on its springs.
GameObject& SettledTruck(VehicleStage& stage, float yaw = 0.0f) {
    // The truck is placed at height 1.0 and rides at about 0.82, so it needs this second to drop
    // and come to rest.
    GameObject& truck = stage.Truck("CAR", {0, 1.0f, 0}, yaw);
    stage.Frames(kSecond);
    return truck;
}

struct ThrottleCase {
    const char* name;
    float yaw;      // degrees
    float throttle; // -1..1
};

class ThrottleTest : public ::testing::TestWithParam<ThrottleCase> {};

TEST_P(ThrottleTest, DrivesAlongItsOwnAxis) {
    VehicleStage stage;
    GameObject& truck = SettledTruck(stage, GetParam().yaw);
    // Start and forward are both taken before the throttle, so the drive is measured against the
    // axis the truck had at rest.
    const Vector3 start = truck.GetTransform().Position();
    const Vector3 forward = truck.GetTransform().Forward();
    stage.Hold("Vertical", GetParam().throttle);
    stage.Frames(3 * kSecond);

    const Vector3 moved = truck.GetTransform().Position() - start;
    // Turns reverse cases into positive numbers: with throttle -1, a move of -8 along forward
    // counts as 8, so one limit serves both directions.
    const float sign = GetParam().throttle > 0 ? 1.0f : -1.0f;
    EXPECT_GT(Vector3::Dot(moved, forward) * sign, 5.0f);
    // Removing the forward part and then the vertical part leaves only the sideways drift. Facing
    // +z, a move of (0.05, -0.02, 20) becomes (0.05, -0.02, 0), then (0.05, 0, 0), which is within
    // 0.1.
    EXPECT_LT(Vector3::ProjectOnPlane(Vector3::ProjectOnPlane(moved, forward), Vector3::Up()).Magnitude(),
              0.1f);
    EXPECT_GT(Driver(truck).Speed() * sign, 3.0f);
    EXPECT_FALSE(Driver(truck).Braking());
    EXPECT_EQ(4, Wheels(truck).WheelsOnGround()) << "wheels stay on the floor";
    EXPECT_NEAR(0.82f, truck.GetTransform().Position().y, 0.05f) << "rides on its springs";
    EXPECT_GT(truck.GetTransform().Up().y, 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Directions, ThrottleTest,
                         ::testing::Values(ThrottleCase{"Ahead", 0, 1}, ThrottleCase{"AheadTurned", 135, 1},
                                           ThrottleCase{"HalfThrottle", 0, 0.5f},
                                           ThrottleCase{"Reverse", 0, -1},
                                           ThrottleCase{"ReverseTurned", 135, -1}),
                         CaseName<ThrottleCase>);

struct SteerCase {
    const char* name;
    float stick; // Horizontal
    float turn;  // sign of the heading change
};

class SteerTest : public ::testing::TestWithParam<SteerCase> {};

TEST_P(SteerTest, StickTurnsTheTruckThatWay) {
    VehicleStage stage;
    GameObject& truck = SettledTruck(stage);
    stage.Hold("Vertical", 0.6f);
    // The truck must be rolling before the stick goes over, since turned wheels alone do not
    // change the heading of a standing truck.
    stage.Frames(kSecond);
    stage.Hold("Horizontal", GetParam().stick);
    stage.Frames(2 * kSecond);

    // Multiplying by the expected sign lets both sides share one limit: a heading of -20 in the
    // left case gives 20. A turn the wrong way comes out negative and fails.
    EXPECT_GT(Heading(truck) * GetParam().turn, 15.0f);
    EXPECT_GT(Driver(truck).SteerAngle() * GetParam().turn, 10.0f);
    EXPECT_GT(truck.GetTransform().Up().y, 0.97f) << "stays upright in the turn";
    EXPECT_EQ(4, Wheels(truck).WheelsOnGround());

    stage.Hold("Horizontal", 0.0f);
    stage.Frames(kSecond);
    EXPECT_NEAR(0.0f, Driver(truck).SteerAngle(), 1e-3f) << "the wheels come back straight";
}

INSTANTIATE_TEST_SUITE_P(Sides, SteerTest,
                         ::testing::Values(SteerCase{"Right", 1, 1}, SteerCase{"Left", -1, -1}),
                         CaseName<SteerCase>);

TEST(VehicleControllerTest, SteeringNarrowsWithSpeed) {
    VehicleStage stage;
    GameObject& truck = SettledTruck(stage);
    stage.Hold("Horizontal", 1.0f);
    stage.Frames(kSecond);
    EXPECT_NEAR(Driver(truck).maxSteerAngle, Driver(truck).SteerAngle(), 0.5f) << "full lock at a standstill";

    stage.Hold("Horizontal", 0.0f);
    stage.Hold("Vertical", 1.0f);
    stage.Frames(8 * kSecond);
    // A precondition: at low speed the wide angle would be correct, and the checks below would
    // fail for the wrong reason.
    ASSERT_GT(Driver(truck).Speed(), 20.0f);
    stage.Hold("Horizontal", 1.0f);
    stage.Frames(kSecond / 2);
    const float atSpeed = Driver(truck).SteerAngle();
    // The angle has to lie between two bounds: still wider than the high-speed limit, yet under
    // half of full lock.
    EXPECT_GT(atSpeed, Driver(truck).highSpeedSteerAngle);
    EXPECT_LT(atSpeed, 0.5f * Driver(truck).maxSteerAngle);
}

TEST(VehicleControllerTest, BackOnTheStickBrakesToAStopThenReverses) {
    VehicleStage stage;
    GameObject& truck = SettledTruck(stage);
    stage.Hold("Vertical", 1.0f);
    stage.Frames(3 * kSecond);
    const float cruising = Driver(truck).Speed();
    ASSERT_GT(cruising, 9.0f);

    stage.Hold("Vertical", -1.0f);
    stage.Frames(kSecond / 2);
    EXPECT_TRUE(Driver(truck).Braking());
    EXPECT_LT(Driver(truck).Speed(), cruising - 2.0f) << "brakes, not just coasting";
    // Follows the lowest speed seen so far, frame by frame. The 0.05 leaves room for small jitter,
    // but a real gain in speed fails in the frame where it happens.
    float slowest = Driver(truck).Speed();
    int framesToStop = 0;
    // Stops at switchSpeed rather than 0, as below it the same stick position drives in reverse.
    // The frame limit ends the loop if the truck never slows down, so the check after it fails
    // instead of the test hanging.
    while (Driver(truck).Speed() > Driver(truck).switchSpeed && framesToStop < 5 * kSecond) {
        stage.Frames(1);
        ++framesToStop;
        EXPECT_LE(Driver(truck).Speed(), slowest + 0.05f) << "never speeds up while braking";
        slowest = std::min(slowest, Driver(truck).Speed());
    }
    EXPECT_LT(framesToStop, 3 * kSecond) << "a full stop from " << cruising << " units/s";
    EXPECT_EQ(4, Wheels(truck).WheelsOnGround());
    EXPECT_GT(truck.GetTransform().Up().y, 0.98f) << "no tipping over the front";

    // The stick is still held back from before, so the change from braking to reverse must happen
    // without a new input.
    stage.Frames(2 * kSecond);
    EXPECT_FALSE(Driver(truck).Braking());
    EXPECT_LT(Driver(truck).Speed(), -2.0f) << "holding back goes on in reverse";
}

TEST(VehicleControllerTest, ReleasedControlsLetItRollToAStop) {
    VehicleStage stage;
    GameObject& truck = SettledTruck(stage);
    stage.Hold("Vertical", 1.0f);
    stage.Frames(kSecond);
    stage.Hold("Vertical", 0.0f);
    stage.Frames(kSecond);
    const float rolling = Driver(truck).Speed();
    // A second after letting go it must still be moving; otherwise releasing the stick would act
    // as a brake. The later ten seconds show that it does stop in the end.
    EXPECT_GT(rolling, 1.5f);
    EXPECT_FALSE(Driver(truck).Braking());
    stage.Frames(10 * kSecond);
    EXPECT_NEAR(0.0f, Driver(truck).Speed(), 0.05f);
}

TEST(VehicleControllerTest, HandbrakeHoldsItAgainstTheThrottle) {
    VehicleStage stage;
    GameObject& truck = SettledTruck(stage);
    stage.Hold("Vertical", 1.0f);
    stage.Frames(2 * kSecond);
    ASSERT_GT(Driver(truck).Speed(), 5.0f);
    stage.HoldButton("Handbrake", true);
    stage.Frames(3 * kSecond);
    EXPECT_TRUE(Driver(truck).HandbrakeOn());
    EXPECT_NEAR(0.0f, Driver(truck).Speed(), 0.05f);
    // The throttle is still fully on, so a force of exactly 0 shows that the handbrake cuts the
    // drive rather than just outpulling it.
    EXPECT_EQ(0.0f, Wheels(truck).EngineForce());

    stage.HoldButton("Handbrake", false);
    stage.Frames(kSecond);
    EXPECT_GT(Driver(truck).Speed(), 1.5f) << "drives off once released";
}

TEST(VehicleControllerTest, TopSpeedHolds) {
    VehicleStage stage;
    GameObject& truck = SettledTruck(stage);
    stage.Hold("Vertical", 1.0f);
    stage.Frames(15 * kSecond);
    // Both sides are checked: the small margin above allows for overshoot, and the lower bound
    // catches a truck that never gets near its top speed.
    EXPECT_LE(Driver(truck).Speed(), Driver(truck).topSpeed + 0.1f);
    EXPECT_GT(Driver(truck).Speed(), Driver(truck).topSpeed - 2.5f);
    EXPECT_EQ(4, Wheels(truck).WheelsOnGround());
}

TEST(VehicleControllerTest, HiddenTruckDrivesOnWhenShownAgain) {
    VehicleStage stage;
    GameObject& truck = SettledTruck(stage);
    stage.Hold("Vertical", 1.0f);
    stage.Frames(kSecond);
    truck.SetActive(false);
    stage.Frames(kSecond);
    truck.GetTransform().SetPosition({20, 1.0f, 0});
    truck.SetActive(true);
    // Read after the truck is shown again, so the distance covered before hiding does not count.
    // The throttle was never released, and facing +z it should gain z while x stays near the 20 it
    // was placed at.
    const float z = truck.GetTransform().Position().z;
    stage.Frames(2 * kSecond);
    EXPECT_GT(truck.GetTransform().Position().z, z + 2.0f);
    EXPECT_NEAR(20.0f, truck.GetTransform().Position().x, 0.1f);
    EXPECT_EQ(4, Wheels(truck).WheelsOnGround());
}

TEST(VehicleControllerTest, WithoutWheelsItSaysSoOnce) {
    VehicleStage stage;
    GameObject& cart = stage.world.CreateObject("cart");
    cart.AddComponent<vehicle::VehicleController>();
    stage.Frames(5);
    int lines = 0;
    // Five frames have run, so a message repeated per frame would count 5 and a silent failure 0.
    // The text is compared whole, including the object's name.
    for (const auto& line : stage.world.Log().Lines())
        lines +=
            line.text == "VehicleController on 'cart' cannot drive: its object has no RaycastVehicle" ? 1 : 0;
    EXPECT_EQ(1, lines);
}

TEST(VehicleControllerTest, RegistersEveryVehicleTypeForSceneFiles) {
    engine::World world;
    vehicle::RegisterVehicleTypes(world);
    // Types are looked up by the exact strings used here, so renaming one in the registration
    // fails this test.
    for (const char* name : {"RaycastVehicle", "VehicleController", "ChaseCamera", "VehicleCameraConfig"})
        EXPECT_NE(nullptr, world.Types().Find(name)) << name;
}

} // namespace
} // namespace vehicle_test
