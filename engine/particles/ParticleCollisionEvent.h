#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

class Collider;

// One particle's hit in this frame. The references read as absent once their objects go.
struct ParticleCollisionEvent {
    Vector3 intersection;       // world space, where the particle's centre stopped
    Vector3 normal;             // world space, unit, the surface's normal facing the particle
    Vector3 velocity;           // world units/s, the particle's velocity as it hit
    Ref<Collider> collider;     // the collider hit
    Ref<GameObject> gameObject; // the object reported as hit (its body's object, else the collider's)
};

} // namespace engine
