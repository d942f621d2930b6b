#pragma once

#include "engine/core/System.h"
#include "engine/core/Vector3.h"
#include "engine/physics/LayerRule.h"
#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class World;
namespace physics_detail {
class PhysicsWorld;
} // namespace physics_detail

// The physics world. Each fixed step, after the physics-step callbacks: transforms moved by
// game code are pushed to the bodies, one simulation step runs, the transforms follow the
// bodies, then trigger reports and collision reports go out (see ContactHandler).
// Layer masks: a collider passes when mask & (1 << its object's layer).
class PhysicsSystem : public System {
public:
    static constexpr int AllLayers = ~0;
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The world's physics system, or null when the app added none.
    static PhysicsSystem* Of(const World& world);

    void OnPhysicsStep(World& world, float step) override;
    ProfileSection Section() const override { return ProfileSection::Physics; }

    Vector3 Gravity() const; // units/s^2, (0, -9.81, 0) at start
    void SetGravity(Vector3 gravity);

    // What the colliders of `layer` (0..31) meet; every layer meets everything at start.
    // A pair forms only when both sides' rules allow it. Queries keep their own masks.
    LayerRule GetLayerRule(int layer) const;
    // Out-of-range layers are ignored. Touching pairs the rule parts end with exit reports.
    void SetLayerRule(int layer, LayerRule rule);

    // Pushes transforms moved by game code to the bodies and colliders now. Each step does
    // it first; queries in between see the poses of the last step otherwise.
    void SyncTransforms();

    // The nearest collider along the ray within maxDistance (world units). A ray ignores the
    // colliders that contain its origin. False for a zero direction.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                 QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Every collider along the ray, once each, nearest first.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                       QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Sweeps a sphere of `radius` from origin along direction; the nearest collider it meets.
    // Colliders the sphere overlaps at its start are ignored. hit.distance is how far the
    // sphere travelled; hit.point lies on the collider.
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                    RaycastHit& hit, QueryTriggers triggers = QueryTriggers::Ignore) const;
    // The colliders touching or inside the sphere, in the order they joined the world.
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask,
                                         QueryTriggers triggers = QueryTriggers::Ignore) const;

    int BodyCount() const;     // bodies in the world
    int ColliderCount() const; // colliders in the world, triggers included

    // For the physics components only.
    physics_detail::PhysicsWorld& Internal() { return *world_; }

private:
    struct Delivery;

    World& engine_;
    std::unique_ptr<physics_detail::PhysicsWorld> world_;
    std::unique_ptr<Delivery> delivery_;
};

} // namespace engine
