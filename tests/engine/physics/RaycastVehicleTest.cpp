/*
 * Sets a four-wheeled truck on a floor and checks how its springs, engine, steering and brakes
 * behave, and how unusable settings are refused. Many tests start from SettledTruck, which lets
 * the truck come to rest first, so that later motion comes from the controls alone. They then set
 * forces or steering, advance the stage by a number of steps and read the chassis Transform, the
 * body and the wheel states. Expected speeds and distances are worked out from force over the mass
 * of 4000. Wheels are addressed by index, in the order TruckWheels creates them.
 */
#include "engine/physics/RaycastVehicle.h"

#include "engine/core/Mathf.h"
#include "tests/engine/physics/PhysicsStage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace engine::physics_test {
namespace {

// The timing sums below count 50 steps as one second, so they hold only for a step of 0.02 s.
constexpr int kSecond = 50; // physics steps

// Rest height of the truck's origin: wheel radius + spring length - the sag under a quarter
// of the weight (g / (4 * stiffness)).
constexpr float kRideHeight = 0.5f + 0.4f - 9.81f / (4.0f * 30.0f);

// A 4 t truck: origin at axle height, a box body above it, steered front and driven rear wheels.
struct Truck {
    // All three pointers are borrowed from the stage's objects and are filled in by MakeTruck. A
    // Truck must not be used after its PhysicsStage is gone.
    GameObject* object = nullptr;
    Rigidbody* body = nullptr;
    RaycastVehicle* vehicle = nullptr;

    // Dereferences object, so it may be called only once that is set.
    Transform& At() const { return object->GetTransform(); }
};

// The outer loop runs over z, so wheels 0 and 1 are the front pair at x = -1 and 1, and wheels 2
// and 3 the rear pair. Tests rely on these indices. Radius, spring length and stiffness stay at
// VehicleWheel's defaults, which the 0.5, 0.4 and 30 in kRideHeight have to match.
std::vector<VehicleWheel> TruckWheels() {
    std::vector<VehicleWheel> wheels;
    for (float z : {1.8f, -1.8f}) {
        for (float x : {-1.0f, 1.0f}) {
            VehicleWheel wheel;
            wheel.connection = {x, 0.0f, z};
            wheel.steered = z > 0;
            wheel.powered = z < 0;
            wheels.push_back(wheel);
        }
    }
    return wheels;
}

Truck MakeTruck(PhysicsStage& stage, Vector3 position, float yaw = 0.0f) {
    Truck truck;
    truck.object = &stage.Object("truck", position);
    truck.At().SetRotation(Quaternion::Euler(0, yaw, 0));
    auto& box = truck.object->AddComponent<BoxCollider>();
    // Centre 0.7 less half the height of 0.8 puts the box's underside 0.1 below the origin. On
    // working springs it stays clear of the floor; without them the truck comes to rest with its
    // origin at y = 0.1.
    box.SetCenter({0, 0.7f, 0});
    box.SetSize({2.2f, 1.6f, 5.5f});
    truck.body = &truck.object->AddComponent<Rigidbody>();
    truck.body->SetMass(4000.0f);
    truck.vehicle = &truck.object->AddComponent<RaycastVehicle>();
    truck.vehicle->SetWheels(TruckWheels());
    return truck;
}

// A wide static floor whose top is y = 0.
GameObject& Floor(PhysicsStage& stage) {
    GameObject& floor = stage.Object("floor", {0, -0.5f, 0});
    // Wide enough for the longest drives here, which cover less than 20 units.
    floor.AddComponent<BoxCollider>().SetSize({400, 1, 400});
    return floor;
}

// A truck that has settled on its springs on the floor.
Truck SettledTruck(PhysicsStage& stage, float yaw = 0.0f) {
    Floor(stage);
    // The origin starts at 1.0, about 0.18 above the ride height of 0.818, so the truck drops a
    // little and gets two seconds for the bouncing to die out.
    Truck truck = MakeTruck(stage, {0, 1.0f, 0}, yaw);
    stage.Steps(2 * kSecond);
    return truck;
}

// Works for any case struct with a name member, so the suites here can share it as their name
// generator.
template <class Case> std::string CaseName(const ::testing::TestParamInfo<Case>& c) {
    return c.param.name;
}

// The arguments are x then z, so 0 points along +z and +90 along +x: a right turn is positive. The
// result wraps at 180 degrees.
float Heading(const Transform& t) {
    const Vector3 f = t.Forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

// The expected height is 0.5 + 0.4 - 9.81 / 120, about 0.818. Each wheel is checked as well,
// because the right chassis height alone would not show that all four touch the ground.
TEST(RaycastVehicleTest, SettlesOnItsSpringsWithEveryWheelDown) {
    PhysicsStage stage;
    Truck truck = SettledTruck(stage);
    EXPECT_TRUE(truck.vehicle->Simulated());
    EXPECT_EQ(4, truck.vehicle->WheelsOnGround());
    EXPECT_NEAR(kRideHeight, truck.At().Position().y, 0.03f) << "the springs carry the weight";
    EXPECT_GT(truck.At().Up().y, 0.999f);
    for (int i = 0; i < 4; ++i) {
        const WheelState& wheel = truck.vehicle->State(i);
        EXPECT_NEAR(0.0f, wheel.contactPoint.y, 0.02f) << "wheel " << i;
        EXPECT_NEAR(1.0f, wheel.contactNormal.y, 1e-3f) << "wheel " << i;
        EXPECT_NEAR(0.5f, wheel.position.y, 0.03f) << "wheel " << i << " centre one radius up";
    }
    EXPECT_NEAR(0.0f, truck.vehicle->ForwardSpeed(), 0.01f);
}

TEST(RaycastVehicleTest, PlacedAtItsRideHeightItHoldsStillFromTheFirstStep) {
    PhysicsStage stage;
    // Triangles give exact ray hits, so the springs carry exactly the weight.
    stage.Object("floor", {})
        .AddComponent<MeshCollider>()
        .SetMesh({{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}, {0, 2, 1, 0, 3, 2});
    // Starting exactly at the ride height, the springs must balance the weight from the first
    // step. A wrong spring force shows up at once as movement, and the ASSERTs in the loop stop at
    // the first step that goes wrong.
    Truck truck = MakeTruck(stage, {3, kRideHeight, -2});
    for (int step = 0; step < kSecond; ++step) {
        stage.Steps(1);
        ASSERT_NEAR(kRideHeight, truck.At().Position().y, 1e-4f) << "step " << step;
        ASSERT_LT(truck.body->Velocity().Magnitude(), 1e-3f) << "step " << step;
    }
    EXPECT_EQ(4, truck.vehicle->WheelsOnGround());
}

struct HeadingCase {
    const char* name;
    float yaw;         // degrees
    float engineForce; // newtons
};

class DriveTest : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(DriveTest, EngineForceDrivesAlongTheChassisAxis) {
    PhysicsStage stage;
    Truck truck = SettledTruck(stage, GetParam().yaw);
    const Vector3 start = truck.At().Position();
    // Kept from before the drive, so a truck that veers off shows up as sideways movement instead
    // of turning its own yardstick with it.
    const Vector3 forward = truck.At().Forward();
    truck.vehicle->SetEngineForce(GetParam().engineForce);
    stage.Steps(3 * kSecond);

    const Vector3 moved = truck.At().Position() - start;
    // Folds reversing into the same bounds: along comes out positive when the truck moves the way
    // it is pushed.
    const float sign = GetParam().engineForce > 0 ? 1.0f : -1.0f;
    const float along = Vector3::Dot(moved, forward) * sign;
    // a = F / m; a little goes into the springs and the tyres' slip.
    const float a = std::fabs(GetParam().engineForce) / 4000.0f;
    // Distance is a * t^2 / 2 with t = 3. For 16000, a = 4 and the ideal is 18, so 14.4 to 18.9
    // passes; for -8000, a = 2 and 7.2 to 9.45 passes.
    EXPECT_GT(along, 0.8f * 0.5f * a * 9.0f);
    EXPECT_LT(along, 1.05f * 0.5f * a * 9.0f);
    // Taking out the part along the start heading and then the vertical part leaves only the
    // sideways drift.
    EXPECT_LT(Vector3::ProjectOnPlane(Vector3::ProjectOnPlane(moved, forward), Vector3::Up()).Magnitude(),
              0.05f)
        << "straight on";
    // At a = 4 the speed after three seconds should be near 12, give or take 2.4.
    EXPECT_NEAR(sign * a * 3.0f, truck.vehicle->ForwardSpeed(), 0.2f * a * 3.0f);
    EXPECT_EQ(4, truck.vehicle->WheelsOnGround());
    EXPECT_GT(truck.At().Up().y, 0.99f) << "upright";
}

INSTANTIATE_TEST_SUITE_P(Headings, DriveTest,
                         ::testing::Values(HeadingCase{"AheadAlongZ", 0, 16000},
                                           HeadingCase{"TurnedRight", 90, 16000},
                                           HeadingCase{"TurnedBack", 200, 16000},
                                           HeadingCase{"Reversing", 0, -8000}),
                         CaseName<HeadingCase>);

struct SteerCase {
    const char* name;
    float steering; // degrees
    // 1 for right and -1 for left. Multiplying a result by it lets both rows share one lower
    // bound: a heading of -30 on the left row becomes 30.
    float turn;     // sign of the heading change
};

class SteerTest : public ::testing::TestWithParam<SteerCase> {};

TEST_P(SteerTest, SteeredWheelsTurnTheTruck) {
    PhysicsStage stage;
    Truck truck = SettledTruck(stage);
    truck.vehicle->SetEngineForce(12000.0f);
    // The first second is driven straight to gain speed, about 3 at 12000 / 4000. The engine force
    // stays on while the truck then turns.
    stage.Steps(kSecond);
    truck.vehicle->SetSteering(GetParam().steering);
    stage.Steps(3 * kSecond);

    const float heading = Heading(truck.At());
    EXPECT_GT(heading * GetParam().turn, 20.0f);
    EXPECT_GT(truck.At().Position().x * GetParam().turn, 1.0f) << "drifts to the side it turns to";
    EXPECT_GT(truck.At().Up().y, 0.97f) << "leans a little at most";
    EXPECT_EQ(4, truck.vehicle->WheelsOnGround());
}

INSTANTIATE_TEST_SUITE_P(Sides, SteerTest,
                         ::testing::Values(SteerCase{"Right", 20, 1}, SteerCase{"Left", -20, -1}),
                         CaseName<SteerCase>);

// Two seconds at 16000 bring the truck close to 8. The brake value goes to each wheel in full, so
// four wheels at 8000 slow the 4000 mass by about 8 per second: half a second leaves under 4, and
// one more second is ample to stop.
TEST(RaycastVehicleTest, BrakesBringItToAStopAndHoldIt) {
    PhysicsStage stage;
    Truck truck = SettledTruck(stage);
    truck.vehicle->SetEngineForce(16000.0f);
    stage.Steps(2 * kSecond);
    ASSERT_GT(truck.vehicle->ForwardSpeed(), 6.0f);

    // The engine force persists until changed, so it has to be cleared or it would push against
    // the brakes.
    truck.vehicle->SetEngineForce(0.0f);
    truck.vehicle->SetBrake(8000.0f);
    stage.Steps(kSecond / 2);
    EXPECT_LT(truck.vehicle->ForwardSpeed(), 4.0f) << "about 8 m/s^2 of braking";
    stage.Steps(kSecond);
    EXPECT_NEAR(0.0f, truck.vehicle->ForwardSpeed(), 0.05f);
    // The brake stays on for the following second, in which the position may shift by less than
    // 0.02.
    const Vector3 stopped = truck.At().Position();
    stage.Steps(kSecond);
    EXPECT_LT(Vector3::Distance(stopped, truck.At().Position()), 0.02f) << "no creep";
    EXPECT_GT(truck.At().Up().y, 0.99f);
}

// With neither engine nor brake, at least 95% of the speed must be left after a second, so free
// rolling adds no strong drag of its own.
TEST(RaycastVehicleTest, WithoutBrakesItRollsOn) {
    PhysicsStage stage;
    Truck truck = SettledTruck(stage);
    truck.vehicle->SetEngineForce(16000.0f);
    stage.Steps(kSecond);
    const float speed = truck.vehicle->ForwardSpeed();
    truck.vehicle->SetEngineForce(0.0f);
    stage.Steps(kSecond);
    EXPECT_GT(truck.vehicle->ForwardSpeed(), 0.95f * speed);
}

// Takes no steps after the truck has settled; it only checks how the setters store their values.
// SetBrake gives wheel 0 the whole 100, while SetEngineForce shares its value between the powered
// wheels.
TEST(RaycastVehicleTest, OneWheelBrakesAlone) {
    PhysicsStage stage;
    Truck truck = SettledTruck(stage);
    truck.vehicle->SetBrake(100.0f);
    truck.vehicle->SetWheelBrake(3, 5000.0f);
    EXPECT_EQ(100.0f, truck.vehicle->WheelBrake(0));
    EXPECT_EQ(5000.0f, truck.vehicle->WheelBrake(3));
    truck.vehicle->SetWheelEngineForce(2, 4000.0f);
    EXPECT_EQ(4000.0f, truck.vehicle->WheelEngineForce(2));
    EXPECT_EQ(0.0f, truck.vehicle->WheelEngineForce(3));

    // Replaces the 4000 that wheel 2 was given on its own: 10000 over two powered wheels is 5000
    // each.
    truck.vehicle->SetEngineForce(10000.0f);
    EXPECT_EQ(0.0f, truck.vehicle->WheelEngineForce(0)) << "front wheels are not powered";
    EXPECT_EQ(5000.0f, truck.vehicle->WheelEngineForce(2));
    EXPECT_EQ(5000.0f, truck.vehicle->WheelEngineForce(3));
}

TEST(RaycastVehicleTest, WheelsStandOnGroundLayersOnlyAndNeverOnTriggers) {
    PhysicsStage stage;
    GameObject& floor = Floor(stage);
    // The wheels are first told to ignore layer 8, which leaves them nothing but the trigger to
    // stand on. That slab fills y from 0 to 1 right under the truck, so wheel rays that accepted
    // triggers would find ground there.
    floor.SetLayer(8);
    GameObject& mist = stage.Object("mist", {0, 0.5f, 0});
    auto& trigger = mist.AddComponent<BoxCollider>();
    trigger.SetSize({20, 1, 20});
    trigger.SetIsTrigger(true);
    Truck truck = MakeTruck(stage, {0, 1.0f, 0});
    truck.vehicle->SetGroundLayers(~(1 << 8));
    stage.Steps(2 * kSecond);
    EXPECT_EQ(0, truck.vehicle->WheelsOnGround());
    // The ground mask applies to the wheels only. The chassis box still collides with the floor
    // and comes to rest on its underside, 0.1 below the origin.
    EXPECT_NEAR(0.1f, truck.At().Position().y, 0.05f) << "the body rests on its box";

    truck.vehicle->SetGroundLayers(PhysicsSystem::AllLayers);
    // After lying still for two seconds the body may be asleep, so it is woken to let the springs
    // lift it from 0.1 back to about 0.818.
    truck.body->WakeUp();
    stage.Steps(2 * kSecond);
    EXPECT_EQ(4, truck.vehicle->WheelsOnGround());
    EXPECT_NEAR(kRideHeight, truck.At().Position().y, 0.03f);
}

TEST(RaycastVehicleTest, KinematicChassisIgnoresTheEngine) {
    PhysicsStage stage;
    Truck truck = SettledTruck(stage);
    truck.body->SetIsKinematic(true);
    const Vector3 parked = truck.At().Position();
    truck.vehicle->SetEngineForce(16000.0f);
    stage.Steps(kSecond);
    // Compared without a tolerance, because a kinematic chassis must not move at all.
    EXPECT_EQ(parked, truck.At().Position());

    // The engine force set above is still in place, so freeing the body is enough. At a = 4 one
    // second gives roughly 4, well over the 2 asked for.
    truck.body->SetIsKinematic(false);
    stage.Steps(kSecond);
    EXPECT_GT(truck.vehicle->ForwardSpeed(), 2.0f) << "drives again once freed";
}

TEST(RaycastVehicleTest, DrivesAgainAfterItsObjectIsHiddenAndShown) {
    PhysicsStage stage;
    Truck truck = SettledTruck(stage);
    truck.object->SetActive(false);
    // Must already be false before any step has run.
    EXPECT_FALSE(truck.vehicle->Simulated());
    stage.Steps(5);
    // Moved while hidden, so showing it again has to start the vehicle from the new place and not
    // from the old one.
    truck.At().SetPosition({10, 1.0f, 10});
    truck.object->SetActive(true);
    stage.Steps(2 * kSecond);
    EXPECT_EQ(4, truck.vehicle->WheelsOnGround());
    EXPECT_NEAR(kRideHeight, truck.At().Position().y, 0.03f);

    truck.vehicle->SetEngineForce(16000.0f);
    stage.Steps(kSecond);
    // From z = 10, one second at a = 4 adds about 2, so 11.5 leaves some room for losses.
    EXPECT_GT(truck.At().Position().z, 11.5f);
}

TEST(RaycastVehicleTest, WheelVisualsFollowTheWheels) {
    PhysicsStage stage;
    Floor(stage);
    Truck truck = MakeTruck(stage, {0, 1.0f, 0});
    std::vector<VehicleWheel> wheels = TruckWheels();
    // The tyre is a child of the truck, yet it is compared through its world position, the space
    // in which the wheel states are given too.
    GameObject& tyre = stage.Object("tyre", {}, truck.object);
    wheels[0].visual = &tyre;
    // Replaces the wheels that MakeTruck set; editing the local list has no effect until it is
    // passed in again.
    truck.vehicle->SetWheels(wheels);
    truck.vehicle->SetSteering(15.0f);
    stage.Steps(kSecond);

    const WheelState& wheel = truck.vehicle->State(0);
    EXPECT_TRUE(Near(wheel.position, tyre.GetTransform().Position(), 1e-4f));
    EXPECT_NEAR(0.5f, tyre.GetTransform().Position().y, 0.03f);
    EXPECT_NEAR(-1.0f, tyre.GetTransform().Position().x, 0.01f);
    // Rolling spins the tyre about its own x axis and leaves that axis where it was, so its
    // direction shows the steering alone. Projecting it onto the ground plane removes any lean of
    // the chassis.
    const Vector3 rolling = tyre.GetTransform().Rotation() * Vector3::Right();
    EXPECT_NEAR(15.0f, Vector3::Angle(Vector3::Right(), Vector3::ProjectOnPlane(rolling, Vector3::Up())),
                0.5f)
        << "the axle turns with the steering";
}

// One unusable wheel makes the vehicle refuse the whole list and keep the wheels it had. The count
// of 4 fits either list, so the steps at the end also check that all four still carry the truck.
TEST(RaycastVehicleTest, RefusesAnUnusableWheelAndKeepsItsOwn) {
    PhysicsStage stage;
    Truck truck = SettledTruck(stage);
    std::vector<VehicleWheel> wheels = TruckWheels();
    wheels[2].radius = -1.0f;
    truck.vehicle->SetWheels(wheels);
    EXPECT_TRUE(stage.world.Log().Contains(
        "RaycastVehicle.wheels[2] on 'truck' refused: radius is -1, not a finite number above 0"));
    EXPECT_EQ(4, truck.vehicle->WheelCount());

    // Starts from a fresh list, so that the second refusal is about rollInfluence and not the
    // radius left from before.
    wheels = TruckWheels();
    wheels[1].rollInfluence = 2.0f;
    truck.vehicle->SetWheels(wheels);
    EXPECT_TRUE(stage.world.Log().Contains("rollInfluence is 2, not between 0 and 1"));

    truck.vehicle->SetBrake(-5.0f);
    // Index 9 is past the last wheel and must be logged and ignored.
    truck.vehicle->SetWheelBrake(9, 5.0f);
    EXPECT_TRUE(stage.world.Log().Contains("RaycastVehicle.brake on 'truck' refused"));
    EXPECT_TRUE(stage.world.Log().Contains(
        "RaycastVehicle.wheels[9] brake on 'truck' refused: the vehicle has 4 wheels"));
    stage.Steps(kSecond);
    EXPECT_EQ(4, truck.vehicle->WheelsOnGround());
}

// The vehicle meets the lack of a body on each of the ten steps, so counting matching log lines
// shows that it reports this once and not once per step.
TEST(RaycastVehicleTest, WithoutARigidbodyItSaysSoOnce) {
    PhysicsStage stage;
    Floor(stage);
    GameObject& cart = stage.Object("cart", {0, 1, 0});
    cart.AddComponent<RaycastVehicle>().SetWheels(TruckWheels());
    stage.Steps(10);
    int lines = 0;
    for (const LogLine& line : stage.world.Log().Lines())
        lines += line.text.find("RaycastVehicle on 'cart' does nothing: its object has no Rigidbody") !=
                         std::string::npos
                     ? 1
                     : 0;
    EXPECT_EQ(1, lines);
    EXPECT_FALSE(cart.GetComponent<RaycastVehicle>()->Simulated());
}

// Scene files name objects by id; here the ids are object names.
struct NameResolver : RefResolver {
    World& world;
    explicit NameResolver(World& w) : world(w) {}
    // Returns null and fills error when the key is not a string or names no object. The pointer
    // returned still belongs to the world.
    GameObject* ResolveObject(const Json& key, std::string& error) override {
        // The type is tested first because get<std::string>() throws on a JSON value of another
        // type.
        GameObject* found = key.is_string() ? world.FindAnyByName(key.get<std::string>()) : nullptr;
        if (!found)
            error = "no object " + key.dump();
        return found;
    }
};

TEST(RaycastVehicleTest, ReadsItsWheelsFromSceneData) {
    PhysicsStage stage;
    Floor(stage);
    Truck truck = MakeTruck(stage, {0, 1.0f, 0});
    // Has to exist before the field is set, since "visual" is looked up by name during that call.
    stage.Object("tyre", {}, truck.object);
    NameResolver refs(stage.world);
    const FieldInfo* field = TypeOf<RaycastVehicle>().FindField("wheels");
    ASSERT_NE(nullptr, field);
    const Json wheels = Json::parse(R"([
        {"connection": [-1, 0, 2], "radius": 0.6, "steered": true, "visual": "tyre"},
        {"connection": [1, 0, 2], "radius": 0.6, "steered": true},
        {"connection": [0, 0, -2], "radius": 0.6, "powered": true, "suspensionStiffness": 40}])");
    // The setter returns an empty string on success and otherwise a message with the path to the
    // bad value, such as "[0]: radius: ..." below.
    EXPECT_EQ("", field->set(truck.vehicle, wheels, refs));
    ASSERT_EQ(3, truck.vehicle->WheelCount());
    EXPECT_EQ(0.6f, truck.vehicle->Wheels()[2].radius);
    EXPECT_EQ(40.0f, truck.vehicle->Wheels()[2].suspensionStiffness);
    EXPECT_TRUE(truck.vehicle->Wheels()[2].powered);
    EXPECT_EQ("tyre", truck.vehicle->Wheels()[0].visual->Name());
    EXPECT_EQ("[0]: radius: expected a number, got string \"big\"",
              field->set(truck.vehicle, Json::parse(R"([{"radius": "big"}])"), refs));
    // The failed set above must have left the three wheels alone: all three still reach the
    // ground, with wheel centres one radius of 0.6 above it.
    stage.Steps(2 * kSecond);
    EXPECT_EQ(3, truck.vehicle->WheelsOnGround());
    EXPECT_NEAR(0.6f, truck.vehicle->State(0).position.y, 0.05f);
}

} // namespace
} // namespace engine::physics_test
