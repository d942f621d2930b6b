/*
 * Adds the six component types of the physics module to the world's type registry; code that looks
 * components up there finds these types once this call has run for that world.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsLayer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes(World& world) {
    TypeRegistry& types = world.Types();
    types.Add<Rigidbody>();
    types.Add<BoxCollider>();
    types.Add<SphereCollider>();
    types.Add<CapsuleCollider>();
    types.Add<MeshCollider>();
    types.Add<PhysicsLayer>();
}

} // namespace engine
