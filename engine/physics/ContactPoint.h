#pragma once

#include "engine/core/Vector3.h"

namespace engine {

class Collider;

// One point of a contact, seen from the collider receiving the report.
struct ContactPoint {
    Vector3 point;                     // world space
    Vector3 normal;                    // world space, unit, pointing away from the other collider
    float separation = 0;              // world units; negative while penetrating
    Collider* thisCollider = nullptr;  // valid during the report
    Collider* otherCollider = nullptr; // valid during the report
};

} // namespace engine
