/*
 * Places trucks in a VehicleStage, lets frames run and measures where the chase camera ends up as
 * seen from its target. OffsetFrom and AimError turn the two transforms into distances and an
 * angle, so the same checks work for any heading. A tight tolerance after a single frame proves a
 * jump, while the tests that let the camera glide or swing give it seconds to settle. Camera
 * settings are read back from the camera itself, which takes them from the vehicle's
 * VehicleCameraConfig.
 */
#include "tests/packages/vehicle/VehicleStage.h"

#include <gtest/gtest.h>

namespace vehicle_test {
namespace {

// How far the camera stands behind and above `target`, in the target's heading.
struct Offset {
    float behind;
    float above;
    float aside;
};

// The forward axis is flattened first, so a truck pitching on its springs does not change the
// result; it must not point straight up or down, as nothing would be left to normalize. For a
// truck facing +z with the camera at (0, 3, -9) from it, this gives behind 9, above 3 and aside 0.
// Positive aside is to the truck's right.
Offset OffsetFrom(const GameObject& target, const vehicle::ChaseCamera& camera) {
    const Vector3 d = camera.GetTransform().Position() - target.GetTransform().Position();
    const Vector3 forward =
        Vector3::ProjectOnPlane(target.GetTransform().Forward(), Vector3::Up()).Normalized();
    const Vector3 right = Vector3::Cross(Vector3::Up(), forward);
    return {-Vector3::Dot(d, forward), d.y, Vector3::Dot(d, right)};
}

// The angle between the camera's view and the line to the point it should look at.
float AimError(const GameObject& target, const vehicle::ChaseCamera& camera) {
    // The aim point is lifted along the world's up axis, not the truck's, so a leaning truck does
    // not move it sideways.
    const Vector3 look = target.GetTransform().Position() + Vector3{0, camera.lookHeight, 0};
    return Vector3::Angle(camera.GetTransform().Forward(), look - camera.GetTransform().Position());
}

TEST(ChaseCameraTest, StartsBehindItsTargetLookingAtIt) {
    VehicleStage stage;
    GameObject& truck = stage.Truck("CAR", {5, 1.0f, 5}, 60);
    vehicle::ChaseCamera& camera = stage.Camera(&truck);
    stage.Frames(1);
    const Offset offset = OffsetFrom(truck, camera);
    EXPECT_NEAR(camera.distance, offset.behind, 0.05f);
    EXPECT_NEAR(camera.height, offset.above, 0.05f);
    EXPECT_NEAR(0.0f, offset.aside, 0.05f);
    EXPECT_LT(AimError(truck, camera), 0.1f);
}

TEST(ChaseCameraTest, FollowsTheTruckAroundACorner) {
    VehicleStage stage;
    GameObject& truck = stage.Truck("CAR", {0, 1.0f, 0});
    vehicle::ChaseCamera& camera = stage.Camera(&truck);
    stage.Frames(kSecond);
    stage.Hold("Vertical", 0.7f);
    stage.Hold("Horizontal", 1.0f);
    stage.Frames(3 * kSecond);
    // The turn has to be real before the camera checks mean anything: behind a truck that went
    // straight they would pass without any swing.
    ASSERT_GT(std::fabs(Heading(truck)), 45.0f) << "the truck turned";
    EXPECT_LT(AimError(truck, camera), 0.1f) << "always looks at the truck";
    const Offset turning = OffsetFrom(truck, camera);
    // Mid-turn the camera may lag, so half the distance is enough here. The exact offset is only
    // asked for once the truck has stopped.
    EXPECT_GT(turning.behind, 0.5f * camera.distance) << "swings round after it";

    stage.Hold("Horizontal", 0.0f);
    stage.Hold("Vertical", 0.0f);
    // Letting go of the sticks only makes the truck coast. The handbrake stops it within the four
    // seconds, so the camera has a still target to settle behind.
    stage.HoldButton("Handbrake", true);
    stage.Frames(4 * kSecond);
    ASSERT_NEAR(0.0f, Driver(truck).Speed(), 0.05f);
    const Offset settled = OffsetFrom(truck, camera);
    EXPECT_NEAR(camera.distance, settled.behind, 0.1f);
    EXPECT_NEAR(camera.height, settled.above, 0.1f);
    EXPECT_NEAR(0.0f, settled.aside, 0.1f);
}

TEST(ChaseCameraTest, RetargetingJumpsBehindTheNewVehicle) {
    VehicleStage stage;
    GameObject& first = stage.Truck("CAR", {0, 1.0f, 0});
    GameObject& second = stage.Truck("digger", {60, 1.0f, 40}, 270);
    // Set before the camera is given this vehicle, because SetTargetVehicle is what takes the
    // distance over.
    second.GetComponent<vehicle::VehicleCameraConfig>()->followDistance = 14.0f;
    vehicle::ChaseCamera& camera = stage.Camera(&first);
    stage.Frames(kSecond);

    camera.SetTargetVehicle(&second);
    EXPECT_EQ(&second, camera.TargetVehicle().Get());
    EXPECT_EQ(14.0f, camera.distance) << "the new vehicle's own settings";
    // The trucks stand about 72 units apart, so a camera that glided over could not be within 0.05
    // of its place after one frame.
    stage.Frames(1);
    const Offset offset = OffsetFrom(second, camera);
    EXPECT_NEAR(14.0f, offset.behind, 0.05f);
    EXPECT_NEAR(0.0f, offset.aside, 0.05f);
    EXPECT_LT(AimError(second, camera), 0.1f);

    camera.SetTargetVehicle(nullptr);
    const Vector3 left = camera.GetTransform().Position();
    stage.Frames(5);
    EXPECT_EQ(left, camera.GetTransform().Position()) << "no target: stays put";
}

TEST(ChaseCameraTest, ShownAgainItJumpsBehindTheTruck) {
    VehicleStage stage;
    GameObject& truck = stage.Truck("CAR", {0, 1.0f, 0});
    vehicle::ChaseCamera& camera = stage.Camera(&truck);
    stage.Frames(kSecond);
    camera.Owner().SetActive(false);
    // The truck is moved and turned while the camera is hidden. The single frame after showing it
    // leaves no time to glide from the old place.
    truck.GetTransform().SetPosition({30, 1.0f, -20});
    truck.GetTransform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
    stage.Frames(kSecond);
    camera.Owner().SetActive(true);
    stage.Frames(1);
    const Offset offset = OffsetFrom(truck, camera);
    EXPECT_NEAR(camera.distance, offset.behind, 0.1f);
    EXPECT_NEAR(0.0f, offset.aside, 0.1f);
}

TEST(ChaseCameraTest, AppliedFollowDistanceReachesTheFollowingCameras) {
    VehicleStage stage;
    GameObject& truck = stage.Truck("CAR", {0, 1.0f, 0});
    GameObject& other = stage.Truck("other", {30, 1.0f, 0});
    vehicle::ChaseCamera& camera = stage.Camera(&truck);
    vehicle::ChaseCamera& hidden = stage.Camera(&truck);
    hidden.Owner().SetActive(false);
    vehicle::ChaseCamera& elsewhere = stage.Camera(&other);
    stage.Frames(kSecond);

    auto& config = *truck.GetComponent<vehicle::VehicleCameraConfig>();
    config.followDistance = 10.0f;
    // 9 is the distance both trucks' cameras start with, so the 9 expected of `elsewhere` below
    // means it was left alone.
    EXPECT_EQ(9.0f, camera.distance) << "nothing changes before Apply";
    config.Apply();
    // The setting changes at once, even on a hidden camera, but the camera's position follows over
    // time. That is why two seconds pass before the offset is measured.
    EXPECT_EQ(10.0f, camera.distance);
    EXPECT_EQ(10.0f, hidden.distance);
    EXPECT_EQ(9.0f, elsewhere.distance) << "follows another vehicle";
    stage.Frames(2 * kSecond);
    EXPECT_NEAR(10.0f, OffsetFrom(truck, camera).behind, 0.05f) << "glides out to the new distance";
}

TEST(ChaseCameraTest, StandsStillWhileTheGameIsFrozen) {
    VehicleStage stage;
    GameObject& truck = stage.Truck("CAR", {0, 1.0f, 0});
    vehicle::ChaseCamera& camera = stage.Camera(&truck);
    stage.Frames(kSecond);
    stage.world.SetTimeScale(0.0f);
    // One frame runs after the freeze before the reference position is taken, so the comparison
    // covers frozen frames only.
    stage.Frames(1);
    const Vector3 frozen = camera.GetTransform().Position();
    // Moved by hand, since frozen time would not drive it. A camera that still followed would now
    // have somewhere to go.
    truck.GetTransform().SetPosition({10, 1.0f, 10});
    stage.Frames(kSecond);
    EXPECT_EQ(frozen, camera.GetTransform().Position());
}

// A level places the hidden truck at its spawn while time is frozen; a snap still takes the
// camera there, and the heading it reports stays in [0, 360) for a truck facing west.
TEST(ChaseCameraTest, ASnapInFrozenTimeJumpsBehindThePlacedTruck) {
    VehicleStage stage;
    GameObject& truck = stage.Truck("CAR", {0, 1.0f, 0});
    vehicle::ChaseCamera& camera = stage.Camera(&truck);
    stage.Frames(1);
    stage.world.SetTimeScale(0.0f);
    truck.GetTransform().SetPosition({-40, 1.0f, 40});
    truck.GetTransform().SetRotation(engine::Quaternion::Euler(0, 270, 0));
    // Without this call the camera would stay put, as frozen time keeps it from following a moved
    // truck.
    camera.Snap();
    stage.Frames(1);
    const Offset offset = OffsetFrom(truck, camera);
    EXPECT_NEAR(camera.distance, offset.behind, 0.01f);
    EXPECT_NEAR(0.0f, offset.aside, 0.01f);
    EXPECT_LT(AimError(truck, camera), 0.1f);
    // West could also be written as -90, which is the same direction but would fail here.
    EXPECT_NEAR(270.0f, camera.Heading(), 0.01f);
}

} // namespace
} // namespace vehicle_test
