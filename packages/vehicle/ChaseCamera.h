#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace vehicle {

// The truck's chase camera: sits on the camera's object and keeps it behind and above its
// target vehicle, swinging round after the vehicle's heading and gliding after its position,
// always looking at a point just above the vehicle. It moves after the frame callbacks, so it
// sees where physics and game code left the vehicle. It jumps straight behind the vehicle
// when the target changes and when the camera is shown again.
class ChaseCamera : public engine::Component {
public:
    static constexpr const char* TypeName = "ChaseCamera";
    static void Describe(engine::TypeBuilder<ChaseCamera>& type);

    float distance = 9.0f;           // follow distance behind the target, units
    float height = 3.5f;             // above the target's origin, units
    float lookHeight = 1.5f;         // the point looked at, above the target's origin, units
    float positionSmoothTime = 0.1f; // seconds the glide takes to catch up, about
    float headingSmoothTime = 0.35f; // seconds the swing round behind the target takes, about

    engine::Ref<engine::GameObject> TargetVehicle() const { return targetVehicle_; }
    // Follows `vehicle` from now on (absent: stays where it is) and takes the vehicle's own
    // camera settings when it has a VehicleCameraConfig.
    void SetTargetVehicle(engine::Ref<engine::GameObject> vehicle);
    // Jumps behind the target at the next move instead of gliding there.
    void Snap() { snap_ = true; }

    // Where the camera heads for: behind the target at `heading` degrees, units in world space.
    engine::Vector3 Goal(const engine::GameObject& target, float heading) const;
    float Heading() const { return heading_; } // degrees in [0, 360), the swing so far

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> targetVehicle_;
    float heading_ = 0.0f;         // degrees
    float headingVelocity_ = 0.0f; // degrees/s
    engine::Vector3 velocity_;     // units/s
    bool snap_ = true;
};

} // namespace vehicle
