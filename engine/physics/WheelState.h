#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// What a wheel did in the last physics step, world space.
struct WheelState {
    bool inContact = false;
    float suspensionLength = 0.0f; // connection to wheel centre, units
    Vector3 contactPoint;          // where the ray met the ground (its end when not in contact)
    Vector3 contactNormal;         // ground normal, unit; zero when not in contact
    Vector3 position;              // wheel centre
    Quaternion rotation;           // steering and spin included
    float skid = 1.0f;             // 1 holding, towards 0 the more the tyre slides
};

} // namespace engine
