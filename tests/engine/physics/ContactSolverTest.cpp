/*
 * Feeds the same random constraint rows to Bullet's scalar row solvers and to ContactSolver, and
 * demands identical bits in the returned value, the applied impulse and both bodies' velocity
 * changes. Rows makes the input from a fixed seed, so a failing row number comes up again on the
 * next run. The test is built only where SSE2 is available.
 */
#include "engine/physics/internal/ContactSolver.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace engine::physics_detail {
namespace {

#if defined(__SSE2__)

struct Rows {
    std::mt19937 random{12};
    // Merely an address for m_originalBody: a body that moves points here, a fixed one holds null.
    btRigidBody owner{0, nullptr, nullptr};

    float Number(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    btVector3 Vector() { return {Number(-3, 3), Number(-3, 3), Number(-3, 3)}; } // w = +0 as Bullet sets it

    btSolverBody Body(bool moves) {
        btSolverBody body{};
        body.m_deltaLinearVelocity = Vector();
        body.m_deltaAngularVelocity = Vector();
        body.m_angularFactor = moves ? btVector3(1, 1, 1) : btVector3(0, 0, 0);
        // About one body in five has its z axis locked, so the linear factor is put to the test as
        // well.
        body.m_linearFactor = btVector3(1, 1, Number(0, 1) < 0.2f ? 0.0f : 1.0f);
        body.m_invMass = moves ? btVector3(1, 1, 1) * Number(0.01f, 2) : btVector3(0, 0, 0);
        body.m_originalBody = moves ? &owner : nullptr;
        return body;
    }
    btSolverConstraint Row() {
        btSolverConstraint c{};
        c.m_relpos1CrossNormal = Vector();
        c.m_contactNormal1 = Vector().normalized();
        c.m_relpos2CrossNormal = Vector();
        c.m_contactNormal2 = -c.m_contactNormal1;
        c.m_angularComponentA = Vector();
        c.m_angularComponentB = Vector();
        // Drawn from -1 to 4 while the limits lie within -2 to 2, so many rows start beyond their
        // upper limit and have to be clamped.
        c.m_appliedImpulse = Number(-1, 4);
        c.m_jacDiagABInv = Number(0.05f, 3);
        c.m_rhs = Number(-5, 5);
        c.m_cfm = Number(0, 1) < 0.5f ? 0.0f : Number(0, 0.1f);
        c.m_lowerLimit = Number(-2, 0);
        c.m_upperLimit = Number(0, 2);
        return c;
    }
};

// Compares all 16 bytes, the unused fourth float included. Unlike ==, this tells +0 from -0.
bool SameBits(const btSolverBody& x, const btSolverBody& y) {
    return std::memcmp(x.m_deltaLinearVelocity.m_floats, y.m_deltaLinearVelocity.m_floats, 16) == 0 &&
           std::memcmp(x.m_deltaAngularVelocity.m_floats, y.m_deltaAngularVelocity.m_floats, 16) == 0;
}

TEST(ContactSolverTest, ItsRowsGiveBulletsResultsBitForBit) {
    // Pinned so that a change of compiler, flags or Bullet that breaks the claim shows here,
    // not as a state hash that differs between builds.
    btSequentialImpulseConstraintSolver bullet;
    const btSingleConstraintRowSolver theirs[] = {bullet.getScalarConstraintRowSolverGeneric(),
                                                  bullet.getScalarConstraintRowSolverLowerLimit()};
    // Same order as the list above, since `kind` picks from both.
    const btSingleConstraintRowSolver ours[] = {&ContactSolver::Generic, &ContactSolver::LowerLimit};
    Rows rows;
    int clamped = 0;
    for (int i = 0; i < 20000; ++i) {
        const int kind = i % 2;
        btSolverBody a = rows.Body(true);
        btSolverBody b = rows.Body(i % 3 != 0); // a third against a fixed body
        const btSolverConstraint c = rows.Row();
        // Copied before Bullet's solver runs, because it changes the bodies and also writes the
        // applied impulse of c, which is mutable despite the const.
        btSolverBody a2 = a;
        btSolverBody b2 = b;
        btSolverConstraint c2 = c;
        const btScalar expected = theirs[kind](a, b, c);
        const btScalar got = ours[kind](a2, b2, c2);
        ASSERT_EQ(0, std::memcmp(&expected, &got, sizeof expected)) << "row " << i;
        ASSERT_EQ(0, std::memcmp(&c.m_appliedImpulse, &c2.m_appliedImpulse, sizeof(btScalar))) << "row " << i;
        ASSERT_TRUE(SameBits(a, a2)) << "row " << i;
        ASSERT_TRUE(SameBits(b, b2)) << "row " << i;
        if (c.m_appliedImpulse == c.m_lowerLimit || c.m_appliedImpulse == c.m_upperLimit)
            ++clamped;
    }
    // At least one row in ten must end on a limit, or the clamping would hardly have been
    // compared.
    EXPECT_GT(clamped, 2000) << "the limits were reached often enough to be tested";
}

#endif

} // namespace
} // namespace engine::physics_detail
