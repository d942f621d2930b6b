#pragma once

#include "engine/physics/internal/BulletConvert.h"

namespace engine::physics_detail {

// The narrow phase of two boxes that keeps its contact points while the pair rests.
// Boxes at rest on each other (stacked crates that never sleep, a box on the ground) move
// by rounding from step to step, and Bullet's box-box test would find the same corners
// again each step. Here a touching pair is tested again only once either box has moved
// relative to the other by more than `Tolerance` at any of its points since the last test;
// in between, the kept points are refreshed as Bullet refreshes them after every test
// (their separation measured at the new poses, points drifted apart dropped), which is all
// the solver and the reports read. A pair without points is tested every step.
class BoxPairAlgorithm : public btActivatingCollisionAlgorithm {
public:
    // Units: how far a point of the smaller box may move relative to the other box before
    // the pair is tested again; far below Bullet's contact breaking threshold (0.02).
    static constexpr btScalar Tolerance = 0.001f;

    BoxPairAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                     const btCollisionObjectWrapper* body1);
    ~BoxPairAlgorithm() override;
    BoxPairAlgorithm(const BoxPairAlgorithm&) = delete;
    BoxPairAlgorithm& operator=(const BoxPairAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1; // boxes are never swept
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_)
            manifolds.push_back(manifold_);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    // Whether the pair stands within Tolerance of where it was last tested.
    bool Unmoved(const btTransform& pose0, const btTransform& pose1) const;
    // The smaller box's pose in the other's frame: what the test's outcome depends on.
    btTransform Relative(const btTransform& pose0, const btTransform& pose1) const;

    btPersistentManifold* manifold_ = nullptr;
    bool smallerIs1_ = true;     // the smaller box (by half diagonal) is body 1
    btScalar smallerRadius_ = 0; // half diagonal of the smaller box, margin included
    bool tested_ = false;
    btTransform lastRelative_ = btTransform::getIdentity(); // at the last test
};

} // namespace engine::physics_detail
