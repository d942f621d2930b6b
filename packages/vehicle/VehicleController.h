#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class RaycastVehicle;
template <class T> class TypeBuilder;
} // namespace engine

namespace vehicle {

// The driver of the player's truck: reads the virtual axes each physics step and works the
// RaycastVehicle on the same object. Forward on the throttle axis drives ahead, back brakes
// while rolling ahead and reverses once (nearly) stopped, and the other way round. The
// steering eases towards the stick and narrows with speed. The handbrake locks the wheels
// that do not steer. Nothing reads the controls while the object is hidden.
class VehicleController : public engine::Component {
public:
    static constexpr const char* TypeName = "VehicleController";
    static void Describe(engine::TypeBuilder<VehicleController>& type);

    std::string throttleAxis = "Vertical";     // -1..1: back / forward
    std::string steeringAxis = "Horizontal";   // -1..1: left / right
    std::string handbrakeButton = "Handbrake"; // held: handbrake on
    float motorForce = 18000.0f;               // newtons at the driven wheels, full throttle ahead
    float reverseForce = 9000.0f;              // newtons, full throttle backwards
    float brakeForce = 8000.0f;                // newtons per wheel, full brake
    float handbrakeForce = 12000.0f;           // newtons per unsteered wheel
    float rollingResistance = 400.0f;          // newtons per wheel while coasting
    float topSpeed = 25.0f;                    // units/s ahead; the engine cuts out above it
    float reverseSpeed = 7.0f;                 // units/s backwards
    float maxSteerAngle = 32.0f;               // degrees at a standstill
    float highSpeedSteerAngle = 10.0f;         // degrees at top speed
    float steerSpeed = 120.0f;                 // degrees per second the wheels turn towards the stick
    float switchSpeed = 0.5f;                  // units/s below which back/forward changes direction

    // The last step's outcome, for reports and sounds.
    float Throttle() const { return throttle_; }     // -1..1 as read
    float SteerAngle() const { return steerAngle_; } // degrees
    bool Braking() const { return braking_; }        // the brakes (not the coasting drag) are on
    bool HandbrakeOn() const { return handbrake_; }
    float Speed() const; // units/s along the truck, negative backwards

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void Drive(engine::RaycastVehicle& vehicle, float throttle, bool handbrake);

    engine::Ref<engine::RaycastVehicle> vehicle_;
    float throttle_ = 0.0f;
    float steerAngle_ = 0.0f;
    bool braking_ = false;
    bool handbrake_ = false;
    bool warnedNoVehicle_ = false;
    bool warnedNoInput_ = false;
};

} // namespace vehicle
