#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ContactPoint.h"

#include <vector>

namespace engine {

class Collider;
class Rigidbody;

// A collision report, seen from one side. The pointers are valid during the report only.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the body the other collider moves with, or null
    GameObject* gameObject = nullptr; // the object carrying the other collider
    Collider* thisCollider = nullptr;
    // Velocity of the other body relative to this one at the start of the step, units/s.
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts; // empty in exit reports
};

} // namespace engine
