/*
 * Turns the vehicle's position and forward direction into a camera pose. LateUpdate works out the
 * wanted heading, eases heading_ towards it, then eases the position towards the Goal for that
 * eased heading, so two lags stack up in a turn. Changing the target or enabling the component
 * only raises snap_; the next LateUpdate that has a target uses it up and jumps.
 */
#include "packages/vehicle/ChaseCamera.h"

#include "engine/core/GameTime.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Reflection.h"
#include "packages/vehicle/VehicleCameraConfig.h"

#include <cmath>

namespace vehicle {

using engine::Vector3;

namespace {

// Below this the target points (nearly) straight up or down and has no heading to follow.
constexpr float kFlat = 1e-6f;

// A vehicle without a config leaves the camera's distances as they are, including any taken from
// the vehicle before.
void TakeConfig(const engine::GameObject* vehicle, ChaseCamera& camera) {
    if (!vehicle)
        return;
    if (const auto* config = vehicle->GetComponent<VehicleCameraConfig>())
        config->ApplyTo(camera);
}

} // namespace

void ChaseCamera::Describe(engine::TypeBuilder<ChaseCamera>& type) {
    type.Property("targetVehicle", &ChaseCamera::TargetVehicle, &ChaseCamera::SetTargetVehicle)
        .Field("distance", &ChaseCamera::distance)
        .Field("height", &ChaseCamera::height)
        .Field("lookHeight", &ChaseCamera::lookHeight)
        .Field("positionSmoothTime", &ChaseCamera::positionSmoothTime)
        .Field("headingSmoothTime", &ChaseCamera::headingSmoothTime)
        .ReadOnly("heading", &ChaseCamera::Heading)
        .Operation("SetTargetVehicle", &ChaseCamera::SetTargetVehicle)
        .Operation("Snap", &ChaseCamera::Snap);
}

void ChaseCamera::SetTargetVehicle(engine::Ref<engine::GameObject> vehicle) {
    const bool changed = vehicle != targetVehicle_;
    targetVehicle_ = vehicle;
    TakeConfig(vehicle.Get(), *this);
    // Setting the same vehicle again refreshes the settings without a jump.
    if (changed)
        snap_ = true;
}

Vector3 ChaseCamera::Goal(const engine::GameObject& target, float heading) const {
    // Only the heading turns the offset, so pitch and roll never swing the camera. At heading 0
    // the defaults give (0, 3.5, -9).
    return target.GetTransform().Position() +
           engine::Quaternion::Euler(0.0f, heading, 0.0f) * Vector3{0.0f, height, -distance};
}

void ChaseCamera::Start() {
    // Scene files may set the target before the vehicle's own components exist.
    TakeConfig(targetVehicle_.Get(), *this);
}

void ChaseCamera::OnEnable() {
    snap_ = true;
}

void ChaseCamera::LateUpdate() {
    const engine::GameObject* target = targetVehicle_.Get();
    if (!target)
        return;
    const engine::Transform& vehicle = target->GetTransform();
    const Vector3 flat = Vector3::ProjectOnPlane(vehicle.Forward(), Vector3::Up());
    // Measured from +z towards +x: a forward of (1, 0, 0) gives 90 degrees.
    const float wanted =
        flat.SqrMagnitude() > kFlat ? std::atan2(flat.x, flat.z) * engine::Mathf::Rad2Deg : heading_;
    const float dt = Time().deltaTime;
    engine::Transform& self = GetTransform();
    if (snap_) {
        heading_ = engine::Mathf::Repeat(wanted, 360.0f);
        // Leftover velocities would carry the old motion into the first eased frame after the
        // jump.
        headingVelocity_ = 0.0f;
        velocity_ = {};
        self.SetPosition(Goal(*target, heading_));
        snap_ = false;
    } else if (dt > 0.0f) { // frozen game time holds the camera exactly where it is
        heading_ = engine::Mathf::Repeat(
            engine::Mathf::SmoothDampAngle(heading_, wanted, headingVelocity_, headingSmoothTime, dt),
            360.0f);
        self.SetPosition(engine::Mathf::SmoothDamp(self.Position(), Goal(*target, heading_), velocity_,
                                                   positionSmoothTime, dt));
    }
    // Runs in frozen time too, so the aim stays on the vehicle.
    self.LookAt(vehicle.Position() + Vector3{0.0f, lookHeight, 0.0f});
}

} // namespace vehicle
