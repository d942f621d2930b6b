#pragma once

#include "engine/core/Vector3.h"

#include <string>

namespace engine {
template <class T> class TypeBuilder;
}

// One named placement of the third-person camera: pitch limits, pivot offset, distance and
// field of view. The three flags take the matching value from the rig's default state.
struct CameraState {
    static constexpr const char* TypeName = "CameraState";
    static void Describe(engine::TypeBuilder<CameraState>& type);

    std::string id;                  // looked up by exact, case-sensitive comparison
    float minAngle = 0.0f;           // lowest pitch is -minAngle degrees (looking up)
    float maxAngle = 0.0f;           // highest pitch is maxAngle degrees (looking down)
    bool useDefualtPosition = false; // take pivotPosition from the default state
    engine::Vector3 pivotPosition;   // pivot's local position within the rig
    bool useDefualtCameraZ = false;  // take cameraZ from the default state
    float cameraZ = 0.0f;            // holder's local z; negative lies behind the pivot
    bool useDefualtFov = false;      // take cameraFov from the default state
    float cameraFov = 0.0f;          // field of view, degrees; below 1 counts as 2
};
