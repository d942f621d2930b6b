/*
 * Turns two axes and a button into steering, engine force and brakes on a RaycastVehicle, once per
 * physics step. FixedUpdate finds the vehicle, reads the controls and eases the steering, then
 * Drive chooses between engine and brake by comparing the throttle's sign with the rolling
 * direction. The throttle, brake and handbrake states are kept for the getters, while Speed asks
 * the vehicle directly. OnDisable clears those states and the engine force.
 */
#include "packages/vehicle/VehicleController.h"

#include "engine/core/GameTime.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/RaycastVehicle.h"
#include "packages/touchinput/VirtualInput.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {

// The engine fades out over this much speed below the limit, so the truck settles at it
// instead of surging around it.
constexpr float kLimitBand = 2.0f; // units/s

// With a limit of 25 the result is 1 up to 23 units/s, 0.5 at 24 and 0 from 25 on. A speed against
// the driving direction is negative and gives 1.
float Taper(float speed, float limit) {
    return engine::Mathf::Clamp01((limit - speed) / kLimitBand);
}

} // namespace

void VehicleController::Describe(engine::TypeBuilder<VehicleController>& type) {
    type.Field("throttleAxis", &VehicleController::throttleAxis)
        .Field("steeringAxis", &VehicleController::steeringAxis)
        .Field("handbrakeButton", &VehicleController::handbrakeButton)
        .Field("motorForce", &VehicleController::motorForce)
        .Field("reverseForce", &VehicleController::reverseForce)
        .Field("brakeForce", &VehicleController::brakeForce)
        .Field("handbrakeForce", &VehicleController::handbrakeForce)
        .Field("rollingResistance", &VehicleController::rollingResistance)
        .Field("topSpeed", &VehicleController::topSpeed)
        .Field("reverseSpeed", &VehicleController::reverseSpeed)
        .Field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .Field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle)
        .Field("steerSpeed", &VehicleController::steerSpeed)
        .Field("switchSpeed", &VehicleController::switchSpeed)
        .ReadOnly("throttle", &VehicleController::Throttle)
        .ReadOnly("steerAngle", &VehicleController::SteerAngle)
        .ReadOnly("braking", &VehicleController::Braking)
        .ReadOnly("handbrakeOn", &VehicleController::HandbrakeOn)
        .ReadOnly("speed", &VehicleController::Speed);
}

float VehicleController::Speed() const {
    const engine::RaycastVehicle* vehicle = vehicle_.Get();
    return vehicle ? vehicle->ForwardSpeed() : 0.0f;
}

void VehicleController::Awake() {
    vehicle_ = Owner().GetComponent<engine::RaycastVehicle>();
}

void VehicleController::FixedUpdate() {
    // Looks again on each step until it finds one, which covers a RaycastVehicle added after
    // Awake.
    if (!vehicle_)
        vehicle_ = Owner().GetComponent<engine::RaycastVehicle>();
    engine::RaycastVehicle* vehicle = vehicle_.Get();
    if (!vehicle) {
        if (!warnedNoVehicle_)
            GetWorld().Log().Error("VehicleController on '" + Owner().Name() +
                                   "' cannot drive: its object has no RaycastVehicle");
        // The flag keeps the error to one log entry instead of one per physics step.
        warnedNoVehicle_ = true;
        return;
    }
    const auto* input = GetWorld().GetSystem<touchinput::VirtualInput>();
    // A missing input does not end the step: the controls read as 0, so the wheels straighten and
    // the coasting drag still applies.
    if (!input && !warnedNoInput_) {
        GetWorld().Log().Warning("VehicleController on '" + Owner().Name() +
                                 "' reads no controls: the world has no virtual input");
        warnedNoInput_ = true;
    }
    const float throttle = input ? std::clamp(input->GetAxis(throttleAxis), -1.0f, 1.0f) : 0.0f;
    const float steering = input ? std::clamp(input->GetAxis(steeringAxis), -1.0f, 1.0f) : 0.0f;
    const bool handbrake = input && input->GetButton(handbrakeButton);
    const float dt = Time().deltaTime;

    const float speed = vehicle->ForwardSpeed();
    // A topSpeed of 0 or less counts as full reach, which avoids the division and leaves the
    // narrow high-speed angle.
    const float reach = topSpeed > 0.0f ? engine::Mathf::Clamp01(std::fabs(speed) / topSpeed) : 1.0f;
    // At 12.5 units/s with the defaults, reach is 0.5 and the limit is halfway between 32 and 10,
    // so 21 degrees.
    const float limit = engine::Mathf::Lerp(maxSteerAngle, highSpeedSteerAngle, reach);
    // The change per step is bounded: 120 degrees/s over a step of 0.02 s allows 2.4 degrees.
    steerAngle_ = engine::Mathf::MoveTowards(steerAngle_, steering * limit, steerSpeed * dt);
    vehicle->SetSteering(steerAngle_);
    Drive(*vehicle, throttle, handbrake);
}

// Expects throttle in [-1, 1], as clamped by FixedUpdate. Each throttle direction either brakes or
// drives, never both, and a throttle of 0 leaves only the drag.
void VehicleController::Drive(engine::RaycastVehicle& vehicle, float throttle, bool handbrake) {
    const float speed = vehicle.ForwardSpeed();
    float drive = 0.0f;
    float brake = 0.0f;
    braking_ = false;
    if (throttle > 0.0f) {
        // Up to switchSpeed backwards the engine pushes straight through zero; without that
        // margin, tiny speeds around standstill would flip between brake and engine.
        if (speed < -switchSpeed) {
            brake = brakeForce * throttle;
            braking_ = true;
        } else {
            drive = motorForce * throttle * Taper(speed, topSpeed);
        }
    } else if (throttle < 0.0f) {
        if (speed > switchSpeed) {
            brake = brakeForce * -throttle;
            braking_ = true;
        } else {
            // The throttle is negative here, so the force points backwards. Speed is negated to
            // measure the reverse pace: -6 against a limit of 7 gives half force.
            drive = reverseForce * throttle * Taper(-speed, reverseSpeed);
        }
    }
    throttle_ = throttle;
    handbrake_ = handbrake;
    // Comes after throttle_ is stored, so Throttle still reports the stick while the engine is
    // cut.
    if (handbrake)
        drive = 0.0f;
    // A driven wheel does not brake; the others keep the coasting drag.
    vehicle.SetEngineForce(drive);
    // The larger value wins, they are not added: with the defaults, drag outweighs the brake below
    // 0.05 throttle.
    vehicle.SetBrake(std::max(brake, rollingResistance));
    if (!handbrake)
        return;
    const auto& wheels = vehicle.Wheels();
    // Taking the largest means the handbrake can never weaken a harder foot brake. At full brake
    // with the defaults, unsteered wheels get 12000 and steered ones 8000.
    for (int i = 0; i < vehicle.WheelCount(); ++i)
        if (!wheels[static_cast<std::size_t>(i)].steered)
            vehicle.SetWheelBrake(i, std::max({brake, rollingResistance, handbrakeForce}));
}

// The last step's force is cleared here because no later step will replace it. steerAngle_ is
// kept, so steering eases on from there when driving resumes.
void VehicleController::OnDisable() {
    throttle_ = 0.0f;
    braking_ = false;
    handbrake_ = false;
    if (engine::RaycastVehicle* vehicle = vehicle_.Get())
        vehicle->SetEngineForce(0.0f);
}

} // namespace vehicle
