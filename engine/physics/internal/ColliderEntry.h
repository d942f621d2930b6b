#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/BulletMemory.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {
class Collider;
}

namespace engine::physics_detail {

struct BodyEntry;

// How a collider sits in the Bullet world.
enum class ColliderRole {
    Static,   // its own fixed object
    Part,     // a child of its body's compound shape
    Follower, // a trigger on a body: its own object, placed on the body's pose each step
};

// Tells the two kinds of user pointer on Bullet objects apart.
enum UserTag : int { ColliderTag = 1, BodyTag = 2 };

// One collider in the world.
struct ColliderEntry {
    IRONSHIFT_BULLET_MEMORY

    Collider* component = nullptr;
    std::uint64_t id = 0; // join order; orders contact pairs deterministically
    std::size_t slot = 0; // index in PhysicsWorld's list
    ColliderRole role = ColliderRole::Static;
    bool trigger = false;
    BodyEntry* body = nullptr; // Part and Follower
    int childIndex = -1;       // Part: index in the body's compound
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;             // Static and Follower
    btTransform centerOffset = btTransform::getIdentity(); // shape pose in the collider object's frame
    btTransform local = btTransform::getIdentity();        // Part: shape pose in the body's frame
    Vector3 syncedPosition; // the collider object's world pose last pushed to Bullet
    Quaternion syncedRotation;

    // The Bullet object that carries this collider.
    const btCollisionObject* CollisionObject() const;
};

} // namespace engine::physics_detail
