#pragma once

#include "engine/physics/internal/BulletConvert.h"

namespace engine::physics_detail {

// Bullet's contact solver with faster constraint rows. The solver's inner loop solves one
// row (a contact's push or its friction) against the two bodies' velocity changes, for every
// row in every pass (5 passes, two rows a contact point); Debian's Bullet is built without
// its SIMD rows, so each row takes some 130 instructions of scalar code. These rows do the
// same arithmetic, operation for operation and lane by lane, four floats at a time: every
// result is bit for bit Bullet's own. Where the processor lacks SSE2, Bullet's rows stay.
class ContactSolver : public btSequentialImpulseConstraintSolver {
public:
#if defined(__SSE2__)
    // A row bounded both ways (friction): the applied impulse stays within its limits.
    static btScalar Generic(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
    // A row bounded below only (a contact pushes, never pulls).
    static btScalar LowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
#endif

protected:
    // Bullet picks its rows again at the start of each solve; ours replace them after.
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* debugDrawer) override;
};

} // namespace engine::physics_detail
