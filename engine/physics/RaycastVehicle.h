#pragma once

#include "engine/core/Component.h"
#include "engine/physics/RefusedFields.h"
#include "engine/physics/VehicleWheel.h"
#include "engine/physics/WheelState.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class PhysicsSystem;
class Rigidbody;
template <class T> class TypeBuilder;
namespace physics_detail {
class VehicleRig;
} // namespace physics_detail

// Turns the Rigidbody on its object into a wheeled vehicle: each wheel casts a ray down from
// its connection, springs the chassis off what it meets, and pushes it along with the engine
// force and the tyres' grip. The chassis axes are +X right, +Y up, +Z forward. The wheels act
// in each physics step, just before the simulation; the controls hold until changed. A
// kinematic chassis (parked, towed) is left alone, and a sleeping one wakes when an engine
// force is set.
class RaycastVehicle : public Component {
public:
    static constexpr const char* TypeName = "RaycastVehicle";
    static void Describe(TypeBuilder<RaycastVehicle>& type);

    RaycastVehicle();
    ~RaycastVehicle() override;

    const std::vector<VehicleWheel>& Wheels() const { return wheels_; }
    std::vector<VehicleWheel> WheelList() const { return wheels_; }
    // Replaces every wheel; the controls go back to 0. A list with an unusable wheel is
    // refused whole, with a log line naming the wheel and the field.
    void SetWheels(std::vector<VehicleWheel> wheels);
    int WheelCount() const { return static_cast<int>(wheels_.size()); }
    // Layers the wheel rays stand on: a collider counts when mask & (1 << its layer).
    int GroundLayers() const { return groundLayers_; }
    void SetGroundLayers(int mask);

    // Steering angle of the steered wheels, degrees; positive turns right (+Z towards +X).
    void SetSteering(float degrees);
    float Steering() const { return steering_; }
    // Drive force in newtons shared evenly by the powered wheels; negative drives backwards.
    // A wheel with a drive force does not brake.
    void SetEngineForce(float newtons);
    float EngineForce() const { return engineForce_; }
    // Brake force on every wheel, newtons each, >= 0.
    void SetBrake(float newtons);
    // One wheel's own drive and brake (a handbrake on the rear wheels, say). Out-of-range
    // wheels and negative brakes are refused with a log line.
    void SetWheelEngineForce(int wheel, float newtons);
    void SetWheelBrake(int wheel, float newtons);
    float WheelEngineForce(int wheel) const;
    float WheelBrake(int wheel) const;

    // Speed along the chassis' +Z, units/s; negative while rolling backwards.
    float ForwardSpeed() const;
    // The wheel as of the last physics step that moved the vehicle; defaults before the first.
    const WheelState& State(int wheel) const;
    int WheelsOnGround() const;
    // The wheels act on a body in the physics world.
    bool Simulated() const;

    void FixedUpdate() override; // the wheels' pushes for the coming step
    void Update() override;      // places the wheel visuals
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::VehicleRig;

    struct Control {
        float engine = 0.0f; // newtons
        float brake = 0.0f;  // newtons
    };

    // Logs a refused value; a file that gave it is refused when read (CheckFields).
    void Refuse(const std::string& field, const std::string& why) const;
    void CheckFields(std::vector<std::string>& problems) const { refused_.Report(problems); }
    Rigidbody* Body() const;

    std::vector<VehicleWheel> wheels_;
    std::vector<Control> controls_;
    mutable RefusedFields refused_;
    std::vector<WheelState> states_;
    int groundLayers_;
    float steering_ = 0.0f;    // degrees
    float engineForce_ = 0.0f; // newtons, all powered wheels together
    bool wheelsChanged_ = true;
    bool posed_ = false; // states_ hold a step's result
    bool warnedNoSystem_ = false;
    bool warnedNoBody_ = false;
    PhysicsSystem* system_ = nullptr;
    std::unique_ptr<physics_detail::VehicleRig> rig_; // while enabled with a physics system
};

} // namespace engine
