#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace vehicle {

class ChaseCamera;

// How the chase camera follows this vehicle. A camera takes these settings when it starts
// following the vehicle; after a change, Apply hands them to the cameras already following.
class VehicleCameraConfig : public engine::Component {
public:
    static constexpr const char* TypeName = "VehicleCameraConfig";
    static void Describe(engine::TypeBuilder<VehicleCameraConfig>& type);

    float followDistance = 9.0f; // behind the vehicle, units
    float followHeight = 3.5f;   // above the vehicle's origin, units
    float lookHeight = 1.5f;     // the point looked at, above the vehicle's origin, units

    // Hands the settings to every chase camera following this object, shown or hidden.
    void Apply();
    void ApplyTo(ChaseCamera& camera) const;
};

} // namespace vehicle
