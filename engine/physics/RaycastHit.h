#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;

// What a ray cast or sweep hit. The references read as absent once their objects go.
struct RaycastHit {
    Vector3 point;      // world space, on the surface of the collider hit
    Vector3 normal;     // world space, unit, facing back along the query
    float distance = 0; // from the query origin along its direction, world units
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;   // the body the collider moves with, if any
    Ref<GameObject> gameObject; // the object carrying the collider
};

} // namespace engine
