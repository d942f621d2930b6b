#include "engine/physics/internal/ContactSolver.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics_detail {

#if defined(__SSE2__)

namespace {

[[gnu::always_inline]] inline __m128 Load(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

// v.xyz += add.xyz. Bullet's scalar vectors never touch w, and it is +0 in every solver
// body, so an addend with w = +0 leaves it as it was.
[[gnu::always_inline]] inline void AddXyz(btVector3& v, __m128 add) {
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    _mm_storeu_ps(v.m_floats, _mm_add_ps(Load(v), _mm_and_ps(xyz, add)));
}

// btSolverBody::internalApplyImpulse with `linear` = normal * inverse mass, lane by lane.
[[gnu::always_inline]] inline void Apply(btSolverBody& body, const btVector3& normal,
                                         const btVector3& angular, float impulse) {
    if (!body.m_originalBody)
        return;
    const __m128 magnitude = _mm_set1_ps(impulse);
    const __m128 linear = _mm_mul_ps(Load(normal), Load(body.internalGetInvMass()));
    AddXyz(body.internalGetDeltaLinearVelocity(),
           _mm_mul_ps(_mm_mul_ps(linear, magnitude), Load(body.m_linearFactor)));
    AddXyz(body.internalGetDeltaAngularVelocity(),
           _mm_mul_ps(Load(angular), _mm_mul_ps(magnitude, Load(body.m_angularFactor))));
}

// The impulse change the row asks for before its limits. The four dot products of
// Bullet's row are taken side by side, each in Bullet's order (x0 x1 + y0 y1) + z0 z1.
[[gnu::always_inline]] inline float Wanted(const btSolverBody& a, const btSolverBody& b,
                                           const btSolverConstraint& c) {
    __m128 x = _mm_mul_ps(Load(c.m_contactNormal1), Load(a.m_deltaLinearVelocity));
    __m128 y = _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(a.m_deltaAngularVelocity));
    __m128 z = _mm_mul_ps(Load(c.m_contactNormal2), Load(b.m_deltaLinearVelocity));
    __m128 w = _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(b.m_deltaAngularVelocity));
    _MM_TRANSPOSE4_PS(x, y, z, w); // x holds the four products' x, y their y, z their z
    const __m128 dots = _mm_add_ps(_mm_add_ps(x, y), z);
    // Lane 0: the first body's two dots added, lane 2: the second's.
    const __m128 along = _mm_add_ps(dots, _mm_shuffle_ps(dots, dots, _MM_SHUFFLE(3, 3, 3, 1)));
    const float along1 = _mm_cvtss_f32(along);
    const float along2 = _mm_cvtss_f32(_mm_movehl_ps(along, along));
    float delta = c.m_rhs - c.m_appliedImpulse * c.m_cfm;
    delta -= along1 * c.m_jacDiagABInv;
    delta -= along2 * c.m_jacDiagABInv;
    return delta;
}

[[gnu::always_inline]] inline float Finish(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c,
                                           float delta) {
    Apply(a, c.m_contactNormal1, c.m_angularComponentA, delta);
    Apply(b, c.m_contactNormal2, c.m_angularComponentB, delta);
    return static_cast<float>(static_cast<double>(delta) * (1.0 / static_cast<double>(c.m_jacDiagABInv)));
}

} // namespace

btScalar ContactSolver::Generic(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    float delta = Wanted(a, b, c);
    const float sum = c.m_appliedImpulse + delta;
    if (sum < c.m_lowerLimit) {
        delta = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (sum > c.m_upperLimit) {
        delta = c.m_upperLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    return Finish(a, b, c, delta);
}

btScalar ContactSolver::LowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    float delta = Wanted(a, b, c);
    const float sum = c.m_appliedImpulse + delta;
    if (sum < c.m_lowerLimit) {
        delta = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    return Finish(a, b, c, delta);
}

#endif

btScalar ContactSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info,
                                                     btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
#if defined(__SSE2__)
    setConstraintRowSolverGeneric(&ContactSolver::Generic);
    setConstraintRowSolverLowerLimit(&ContactSolver::LowerLimit);
#endif
    return result;
}

} // namespace engine::physics_detail
