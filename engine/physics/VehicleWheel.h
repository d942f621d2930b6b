#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

#include <string>

namespace engine {

template <class T> class TypeBuilder;

// One wheel of a RaycastVehicle: where its suspension hangs and how it springs and grips.
// Points are in the chassis object's axes, in world units (the object's scale does not apply).
// The spring and dampers are per unit of chassis mass, so a heavier chassis keeps its ride.
struct VehicleWheel {
    static constexpr const char* TypeName = "VehicleWheel";
    static void Describe(TypeBuilder<VehicleWheel>& type);

    Vector3 connection;                  // top of the suspension, chassis-local
    float radius = 0.5f;                 // units, > 0
    float suspensionRestLength = 0.4f;   // connection to wheel centre with the spring relaxed, units, >= 0
    float maxSuspensionTravel = 0.3f;    // how far the wheel may rise from rest, units, >= 0
    float suspensionStiffness = 30.0f;   // spring per unit of chassis mass, 1/s^2, > 0
    float dampingCompression = 2.0f;     // damper while compressing, per unit of chassis mass, 1/s, >= 0
    float dampingRelaxation = 2.5f;      // damper while extending, per unit of chassis mass, 1/s, >= 0
    float frictionSlip = 1.2f;           // grip: tyre force per unit of load before it slides, >= 0
    float rollInfluence = 0.1f;          // 0..1: how much side forces roll the chassis
    float maxSuspensionForce = 60000.0f; // newtons, > 0
    bool steered = false;                // turns with RaycastVehicle::SetSteering
    bool powered = false;                // shares RaycastVehicle::SetEngineForce
    Ref<GameObject> visual;              // placed on the wheel's pose each frame; may be absent

    // Empty when every value is usable, else "<field>: <why>".
    std::string Problem() const;
};

} // namespace engine
