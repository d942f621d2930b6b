#pragma once

#include "engine/core/Vector3.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/LayerRule.h"
#include "engine/physics/internal/BoxPairAlgorithm.h"
#include "engine/physics/internal/BulletMemory.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/EntryLookup.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class World;
} // namespace engine

namespace engine::physics_detail {

using LayerRules = std::array<LayerRule, 32>;

// The Bullet side of the physics system: the dynamics world, one entry per body and per
// collider, the pose sync in both directions and the contact tracking.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    World& Engine() const { return engine_; }
    btDiscreteDynamicsWorld& Dynamics() const { return *dynamics_; }

    // Joins a collider: static, a part of the nearest body above it, or a trigger riding on
    // that body. Logs and stays out when its shape cannot be built.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // Joins a body and takes over the colliders on its object and below.
    void AddBody(Rigidbody& body);
    // rehome: the body's colliders that stay active join again, static or with a body above.
    void RemoveBody(Rigidbody& body, bool rehome);
    // Re-reads the body's settings (mass, kinematic, damping, gravity, frozen rotation).
    void Configure(BodyEntry& body);

    Vector3 Gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity);

    const LayerRule& GetLayerRule(int layer) const { return rules_[static_cast<std::size_t>(layer & 31)]; }
    void SetLayerRule(int layer, LayerRule rule);

    // Game-moved transforms to Bullet, then pending velocity changes. `stepFollows`: a
    // simulation step comes next, which brings the bounds of every awake object up to date
    // itself, so moved awake triggers leave theirs to it.
    void PushTransforms(bool stepFollows = false);
    // One simulation step of `dt` seconds with the pose sync around it; appends the reports.
    void Step(float dt, std::vector<ContactEvent>& events);

    // The points the last Step's reports refer to.
    const std::vector<ContactPoint>& ContactPoints() const { return contacts_.Points(); }

    // Whether `point` (world) lies inside the collider's shape; meshes contain nothing.
    bool Contains(const ColliderEntry& entry, const btVector3& point) const;
    // A layer mask lets the collider pass.
    static bool PassesMask(const ColliderEntry& entry, int layerMask);

    // The Bullet body behind a Rigidbody, or null while it is out of the world.
    static btRigidBody* BulletBody(const Rigidbody& body);

    const std::vector<std::unique_ptr<ColliderEntry>>& Colliders() const { return colliders_; }
    const std::vector<std::unique_ptr<BodyEntry>>& Bodies() const { return bodies_; }

private:
    struct PairFilter : btOverlapFilterCallback {
        const LayerRules* rules = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    };

    bool BuildShape(ColliderEntry& entry, const ColliderShape& shape, Vector3 scale,
                    std::string& error) const;
    void PullTransforms();
    void Rebuild(BodyEntry& body);
    btVector3 Inertia(const BodyEntry& body, float mass) const;
    void WakeAround(const btCollisionObject& object);
    void Detach(ColliderEntry& entry);
    void Drop(ColliderEntry& entry);
    Rigidbody* BodyAbove(const Collider& collider) const;
    void CollectColliders(GameObject& object, bool top, std::vector<Collider*>& out) const;

    BulletMemory::Use memory_; // first: made before any Bullet object, gone after the last
    World& engine_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    LayerRules rules_{};
    std::uint64_t nextId_ = 1;
    PairFilter filter_;
    BoxPairAlgorithm::CreateFunc boxPairs_; // outlives the dispatcher that uses it
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::vector<std::unique_ptr<ColliderEntry>> colliders_;
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    ContactTracker contacts_;
    // Kept for AddBody and RemoveBody, which neither calls again (a body joins and leaves
    // each time its object is shown and hidden).
    std::vector<Collider*> scratchColliders_;
    std::vector<ColliderEntry*> scratchEntries_;
};

} // namespace engine::physics_detail
