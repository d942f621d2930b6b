#include "engine/physics/internal/BoxPairAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <algorithm>

namespace engine::physics_detail {

// The dispatcher's pool holds algorithms up to the largest of Bullet's own; a larger one
// would be allocated on the heap each time a pair forms.
static_assert(sizeof(BoxPairAlgorithm) <=
              std::max({sizeof(btConvexConvexAlgorithm), sizeof(btConvexConcaveCollisionAlgorithm),
                        sizeof(btCompoundCollisionAlgorithm), sizeof(btCompoundCompoundCollisionAlgorithm)}));

namespace {

btScalar HalfDiagonal(const btCollisionObjectWrapper& wrapper) {
    return static_cast<const btBoxShape*>(wrapper.getCollisionShape())->getHalfExtentsWithMargin().length();
}

} // namespace

BoxPairAlgorithm::BoxPairAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                   const btCollisionObjectWrapper* body0,
                                   const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1) {
    if (m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject()))
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    const btScalar r0 = HalfDiagonal(*body0);
    const btScalar r1 = HalfDiagonal(*body1);
    smallerIs1_ = r1 <= r0;
    smallerRadius_ = std::min(r0, r1);
}

BoxPairAlgorithm::~BoxPairAlgorithm() {
    if (manifold_)
        m_dispatcher->releaseManifold(manifold_);
}

btTransform BoxPairAlgorithm::Relative(const btTransform& pose0, const btTransform& pose1) const {
    return smallerIs1_ ? pose0.inverseTimes(pose1) : pose1.inverseTimes(pose0);
}

// A point p of the smaller box (|p| <= r) moves by at most |shift| + |turn| r, with turn the
// change of the rotation matrix; (a + b)^2 <= 2 (a^2 + b^2) keeps the test free of roots.
bool BoxPairAlgorithm::Unmoved(const btTransform& pose0, const btTransform& pose1) const {
    const btTransform now = Relative(pose0, pose1);
    const btScalar shift2 = (now.getOrigin() - lastRelative_.getOrigin()).length2();
    btScalar turn2 = 0;
    for (int i = 0; i < 3; ++i)
        turn2 += (now.getBasis()[i] - lastRelative_.getBasis()[i]).length2();
    return 2 * (shift2 + turn2 * smallerRadius_ * smallerRadius_) <= Tolerance * Tolerance;
}

void BoxPairAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                        const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                        btManifoldResult* result) {
    if (!manifold_)
        return;
    const btTransform& pose0 = body0->getWorldTransform();
    const btTransform& pose1 = body1->getWorldTransform();
    result->setPersistentManifold(manifold_);
    // A pair that does not touch is always tested, so a touch begins in the step it would
    // have begun; only a touching pair keeps its points.
    if (!tested_ || manifold_->getNumContacts() == 0 || !Unmoved(pose0, pose1)) {
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
        input.m_transformA = pose0;
        input.m_transformB = pose1;
        btBoxBoxDetector detector(static_cast<const btBoxShape*>(body0->getCollisionShape()),
                                  static_cast<const btBoxShape*>(body1->getCollisionShape()));
        detector.getClosestPoints(input, *result, info.m_debugDraw);
        lastRelative_ = Relative(pose0, pose1);
        tested_ = true;
    }
    result->refreshContactPoints();
}

btCollisionAlgorithm*
BoxPairAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxPairAlgorithm));
    return new (memory) BoxPairAlgorithm(info, body0, body1);
}

} // namespace engine::physics_detail
