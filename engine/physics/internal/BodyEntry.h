#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/internal/BulletAllocator.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/BulletMemory.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
class Rigidbody;
}

namespace engine::physics_detail {

struct ColliderEntry;
using EntryList = std::vector<ColliderEntry*, BulletAllocator<ColliderEntry*>>;

// One Rigidbody in the world.
struct BodyEntry {
    IRONSHIFT_BULLET_MEMORY

    Rigidbody* component = nullptr;
    std::size_t slot = 0; // index in PhysicsWorld's list
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    EntryList parts;        // compound child i is parts[i]
    EntryList followers;    // triggers riding along
    Vector3 syncedPosition; // the object's world pose as last written or pushed
    Quaternion syncedRotation;
    Vector3 startVelocity; // linear velocity at the start of the last step

    // Applied at the start of the next step.
    Vector3 pendingVelocity;       // world, units/s
    Vector3 pendingAngularImpulse; // world, through the inverse inertia
    Vector3 pendingSpin;           // world, radians/s, as given
    bool movePosition = false;
    bool moveRotation = false;
    Vector3 targetPosition;
    Quaternion targetRotation;
};

} // namespace engine::physics_detail
