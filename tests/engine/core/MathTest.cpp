/*
 * Pins down the numeric behaviour of the vector, colour, scalar and quaternion helpers, including
 * their answers for zero vectors, empty ranges, half turns and gimbal lock. Results that must be
 * exact are compared with == or at compile time; computed ones go through the tolerance helpers at
 * the top. Rotations are mostly compared by the angle between them, and by component where the
 * sign matters as well. The spring tests pass a velocity variable that each call reads and
 * updates, so their steps depend on the ones before.
 */
#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace engine {
namespace {

// An absolute tolerance, suited to values around 1. Near 360 neighbouring floats are already about
// 3e-5 apart, so tests on angles in degrees pass a wider one.
constexpr float kTol = 1e-5f;

// The tolerance applies to each component by itself, and a failure prints both whole vectors.
void ExpectNear(Vector3 expected, Vector3 actual, float tol = kTol) {
    EXPECT_NEAR(expected.x, actual.x, tol) << "expected " << expected << ", got " << actual;
    EXPECT_NEAR(expected.y, actual.y, tol) << "expected " << expected << ", got " << actual;
    EXPECT_NEAR(expected.z, actual.z, tol) << "expected " << expected << ", got " << actual;
}

// Sensitive to sign: q and -q fail here although they turn vectors the same way. Use it where the
// components themselves are fixed, and ExpectSameRotation otherwise.
void ExpectNear(Quaternion expected, Quaternion actual, float tol = kTol) {
    EXPECT_NEAR(expected.x, actual.x, tol) << "expected " << expected << ", got " << actual;
    EXPECT_NEAR(expected.y, actual.y, tol) << "expected " << expected << ", got " << actual;
    EXPECT_NEAR(expected.z, actual.z, tol) << "expected " << expected << ", got " << actual;
    EXPECT_NEAR(expected.w, actual.w, tol) << "expected " << expected << ", got " << actual;
}

// q and -q are the same rotation; tolDeg is the angle allowed between the two.
void ExpectSameRotation(Quaternion expected, Quaternion actual, float tolDeg = 2e-3f) {
    EXPECT_LT(Quaternion::Angle(expected, actual), tolDeg) << "expected " << expected << ", got " << actual;
}

Quaternion Yaw(float deg) {
    return Quaternion::AngleAxis(deg, Vector3::Up());
}

// ---- Vector3 ----

TEST(Vector3Test, ArithmeticIsConstexprAndExact) {
    // The constexpr operands let the operators be checked by static_assert, so a wrong result
    // stops the build. Small integers and halves are exact in binary, which makes plain == valid.
    constexpr Vector3 a{1, 2, 3};
    constexpr Vector3 b{4, 5, 6};
    static_assert(a + b == Vector3{5, 7, 9});
    static_assert(b - a == Vector3{3, 3, 3});
    static_assert(-a == Vector3{-1, -2, -3});
    static_assert(a * 2.0f == 2.0f * a && a * 2.0f == Vector3{2, 4, 6});
    static_assert(b / 2.0f == Vector3{2, 2.5f, 3});
    static_assert(Vector3::Dot(a, b) == 32.0f);
    static_assert(Vector3::Scale(a, b) == Vector3{4, 10, 18});
    static_assert(Vector3{} == Vector3::Zero());

    // Step by step: {1,2,3} + {4,5,6} = {5,7,9}, minus one is {4,6,8}, and halved is {2,3,4}.
    Vector3 v = a;
    v += b;
    v -= Vector3::One();
    v *= 0.5f;
    EXPECT_EQ((Vector3{2, 3, 4}), v);
    // Equality is exact, no tolerance.
    EXPECT_NE((Vector3{1, 2, 3}), (Vector3{1, 2, std::nextafter(3.0f, 4.0f)}));
}

// Fixes the order of the operands in the three cross products; swapping them would flip the sign
// of the result.
TEST(Vector3Test, AxesAreLeftHanded) {
    EXPECT_EQ(Vector3::Forward(), Vector3::Cross(Vector3::Right(), Vector3::Up()));
    EXPECT_EQ(Vector3::Right(), Vector3::Cross(Vector3::Up(), Vector3::Forward()));
    EXPECT_EQ(Vector3::Up(), Vector3::Cross(Vector3::Forward(), Vector3::Right()));
    // Negation turns the zero components into -0.0, which still compares equal to 0.0, so exact
    // comparison works.
    EXPECT_EQ(-Vector3::Up(), Vector3::Down());
    EXPECT_EQ(-Vector3::Forward(), Vector3::Back());
    EXPECT_EQ(-Vector3::Right(), Vector3::Left());
}

TEST(Vector3Test, NormalizedIsZeroBelowThreshold) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    // The rows bracket the cut-off: a length of 1e-5 still gives the zero vector, while 2e-5 gives
    // a full unit vector. Callers can therefore get a zero result from a short but nonzero input.
    const std::vector<Case> cases = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}}, {{0, 0, 0}, {0, 0, 0}},   {{1e-5f, 0, 0}, {0, 0, 0}},
        {{2e-5f, 0, 0}, {1, 0, 0}},   {{0, -7, 0}, {0, -1, 0}},
    };
    for (const auto& c : cases)
        ExpectNear(c.out, c.in.Normalized());
    EXPECT_FLOAT_EQ(5.0f, (Vector3{3, 0, 4}).Magnitude());
    EXPECT_FLOAT_EQ(25.0f, (Vector3{3, 0, 4}).SqrMagnitude());
    EXPECT_FLOAT_EQ(5.0f, Vector3::Distance({1, 1, 1}, {4, 1, 5}));
}

TEST(Vector3Test, LerpClampsT) {
    const Vector3 a{0, 0, 0};
    const Vector3 b{10, -20, 4};
    struct Case {
        float t;
        Vector3 out;
    };
    // At t = 0.25 the result is a quarter of b, {2.5, -5, 1}. The values -1 and 3 lie outside the
    // range and must give the end points.
    for (const Case& c : std::vector<Case>{{-1, a}, {0, a}, {0.25f, {2.5f, -5, 1}}, {1, b}, {3, b}})
        ExpectNear(c.out, Vector3::Lerp(a, b, c.t));
    ExpectNear({20, -40, 8}, Vector3::LerpUnclamped(a, b, 2));
}

TEST(Vector3Test, MoveTowardsStepsWithoutPassing) {
    ExpectNear({1, 0, 0}, Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 1));
    // The distance is 10, so a step of 5 goes half way, to {0, 3, 4}.
    ExpectNear({0, 3, 4}, Vector3::MoveTowards({0, 0, 0}, {0, 6, 8}, 5));
    // A step longer than the distance must return the target itself, hence the exact comparison.
    EXPECT_EQ((Vector3{0, 6, 8}), Vector3::MoveTowards({0, 0, 0}, {0, 6, 8}, 50));
    // With no distance left there is no direction to normalise; a plain division by the distance
    // would be 0/0.
    EXPECT_EQ((Vector3{2, 2, 2}), Vector3::MoveTowards({2, 2, 2}, {2, 2, 2}, 0));
}

TEST(Vector3Test, AngleInDegrees) {
    EXPECT_NEAR(90.0f, Vector3::Angle(Vector3::Forward(), Vector3::Right()), kTol);
    // Scaling one operand must not change the angle, so the lengths have to cancel out.
    EXPECT_NEAR(180.0f, Vector3::Angle(Vector3::Up(), Vector3::Down() * 3.0f), kTol);
    EXPECT_NEAR(45.0f, Vector3::Angle({1, 0, 0}, {5, 5, 0}), 1e-4f);
    EXPECT_NEAR(0.0f, Vector3::Angle({2, 2, 2}, {1, 1, 1}), 1e-4f);
    // The expected value is atan(0.001) in degrees. A single-precision arccosine of the dot
    // product is too coarse here: half a rounding step near 1 already shifts the angle by about
    // 0.0017 degrees. The next check covers the same problem close to 180.
    EXPECT_NEAR(0.0572958f, Vector3::Angle({0, 0, 1}, {1e-3f, 0, 1}), 1e-5f);
    EXPECT_NEAR(179.9427042f, Vector3::Angle({0, 0, 1}, {1e-3f, 0, -1}), 1e-4f);
    // A zero vector has no direction; the result is defined as exactly 0, not NaN.
    EXPECT_EQ(0.0f, Vector3::Angle(Vector3::Zero(), Vector3::Up()));
}

TEST(Vector3Test, ProjectOnPlaneRemovesNormalPart) {
    ExpectNear({3, 0, 5}, Vector3::ProjectOnPlane({3, 4, 5}, Vector3::Up()));
    // The normal need not have unit length or point upwards. The dot product is -40, divided by
    // the squared length 100 it is -0.4, and -0.4 times the normal is {0, 4, 0}, the part that is
    // removed.
    ExpectNear({3, 0, 5}, Vector3::ProjectOnPlane({3, 4, 5}, {0, -10, 0}));
    ExpectNear({0.5f, -0.5f, 7}, Vector3::ProjectOnPlane({1, 0, 7}, {1, 1, 0}));
    // A zero normal defines no plane, and the vector comes back unchanged.
    ExpectNear({3, 4, 5}, Vector3::ProjectOnPlane({3, 4, 5}, Vector3::Zero()));
}

// ---- Vector2 and Color ----

TEST(Vector2Test, Basics) {
    constexpr Vector2 a{3, 4};
    static_assert(a + Vector2{1, 1} == Vector2{4, 5});
    static_assert(a - Vector2{1, 1} == Vector2{2, 3});
    static_assert(-a == Vector2{-3, -4} && a * 2.0f == Vector2{6, 8} && a / 2.0f == Vector2{1.5f, 2});
    static_assert(Vector2::Dot(a, {2, -1}) == 2.0f);
    EXPECT_FLOAT_EQ(5.0f, a.Magnitude());
    EXPECT_FLOAT_EQ(25.0f, a.SqrMagnitude());
    EXPECT_FLOAT_EQ(0.6f, a.Normalized().x);
    EXPECT_FLOAT_EQ(0.8f, a.Normalized().y);
    // As with Vector3, a very short vector normalises to zero instead of being blown up to unit
    // length.
    EXPECT_EQ(Vector2{}, (Vector2{1e-6f, 0}).Normalized());
    EXPECT_NE(a, (Vector2{3, 4.0001f}));
}

TEST(ColorTest, NamedColors) {
    // A default colour is opaque white, so code that wants transparency has to ask for it.
    EXPECT_EQ((Color{1, 1, 1, 1}), Color{});
    EXPECT_EQ(Color{}, Color::White());
    EXPECT_EQ((Color{0, 0, 0, 1}), Color::Black());
    EXPECT_EQ((Color{1, 0, 0, 1}), Color::Red());
    EXPECT_EQ((Color{0, 1, 0, 1}), Color::Green());
    // Clear and Black differ in alpha alone.
    EXPECT_EQ((Color{0, 0, 0, 0}), Color::Clear());
    EXPECT_NE(Color::Red(), Color::Green());
}

// ---- Mathf ----

TEST(MathfTest, ClampAndLerp) {
    // Clamp is used with integers here and with floats below; both bounds are themselves valid
    // results.
    EXPECT_EQ(5, Mathf::Clamp(7, 0, 5));
    EXPECT_EQ(0, Mathf::Clamp(-3, 0, 5));
    EXPECT_EQ(2.5f, Mathf::Clamp(2.5f, 0.0f, 5.0f));
    EXPECT_EQ(0.0f, Mathf::Clamp01(-0.5f));
    EXPECT_EQ(1.0f, Mathf::Clamp01(1.5f));

    struct Case {
        float a, b, t, out;
    };
    // The last row runs downwards, from 5 to -5, so clamping has to act on t and not on the
    // result.
    for (const Case& c :
         std::vector<Case>{{0, 10, -1, 0}, {0, 10, 0.3f, 3}, {0, 10, 2, 10}, {5, -5, 0.5f, 0}})
        EXPECT_FLOAT_EQ(c.out, Mathf::Lerp(c.a, c.b, c.t)) << c.a << ".." << c.b << " t=" << c.t;
    EXPECT_FLOAT_EQ(20.0f, Mathf::LerpUnclamped(0, 10, 2));
    EXPECT_FLOAT_EQ(0.25f, Mathf::InverseLerp(10, 20, 12.5f));
    EXPECT_FLOAT_EQ(1.0f, Mathf::InverseLerp(10, 20, 30));
    // An empty range would divide zero by zero; the answer is fixed at 0.
    EXPECT_FLOAT_EQ(0.0f, Mathf::InverseLerp(3, 3, 3));
}

TEST(MathfTest, SignAndApproximately) {
    // Zero counts as positive, so Sign gives 1 here and multiplying by it does not wipe out a
    // value.
    EXPECT_EQ(1.0f, Mathf::Sign(0.0f));
    EXPECT_EQ(1.0f, Mathf::Sign(2.0f));
    EXPECT_EQ(-1.0f, Mathf::Sign(-0.001f));
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // Near zero a purely relative tolerance would shrink to nothing, so a small absolute one has
    // to apply as well.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-6f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-3f));
    // The tolerance grows with the operands: a gap of about 0.001 is accepted at 10000 but
    // rejected at 0 and at 1.
    EXPECT_TRUE(Mathf::Approximately(10000.0f, 10000.001f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(MathfTest, MoveTowards) {
    EXPECT_FLOAT_EQ(1.0f, Mathf::MoveTowards(0, 10, 1));
    EXPECT_FLOAT_EQ(9.0f, Mathf::MoveTowards(10, 0, 1));
    // A full step would reach 10.5; it stops on the target, exactly.
    EXPECT_EQ(10.0f, Mathf::MoveTowards(9.5f, 10, 1));
}

TEST(MathfTest, RepeatWrapsIntoHalfOpenRange) {
    struct Case {
        float t, length, out;
    };
    // The row with -1e-7 is the delicate one. Adding 360 to it rounds to 360 in single precision,
    // which lies outside the half-open range, so the result has to be brought to 0.
    for (const Case& c : std::vector<Case>{{370, 360, 10},
                                           {-10, 360, 350},
                                           {360, 360, 0},
                                           {720, 360, 0},
                                           {-1e-7f, 360, 0},
                                           {2.5f, 1, 0.5f}}) {
        const float r = Mathf::Repeat(c.t, c.length);
        EXPECT_NEAR(c.out, r, 1e-4f) << "Repeat(" << c.t << ", " << c.length << ")";
        // Kept apart from the tolerance check, which would accept a result equal to the length.
        EXPECT_LT(r, c.length);
    }
}

TEST(MathfTest, DeltaAngleIsShortestSigned) {
    struct Case {
        float from, to, out;
    };
    // The plain difference is wrapped by full turns: 350 to 10 is -340, which becomes 20, and -720
    // to 90 is 810, which becomes 90.
    for (const Case& c : std::vector<Case>{{10, 30, 20},
                                           {30, 10, -20},
                                           {350, 10, 20},
                                           {10, 350, -20},
                                           {0, 180, 180},
                                           {180, 0, 180}, // (-180, 180]: the half turn is positive
                                           {0, 540, 180},
                                           {-720, 90, 90},
                                           {45, 45, 0}})
        EXPECT_NEAR(c.out, Mathf::DeltaAngle(c.from, c.to), 1e-4f) << c.from << " -> " << c.to;
}

TEST(MathfTest, AngleInterpolationGoesTheShortWay) {
    // The result is the start plus part of the shortest difference, 350 + 20 * 0.5 = 360. It is
    // not wrapped back below 360.
    EXPECT_NEAR(360.0f, Mathf::LerpAngle(350, 10, 0.5f), 1e-4f);
    EXPECT_NEAR(370.0f, Mathf::LerpAngle(350, 10, 5), 1e-4f); // t clamped
    EXPECT_NEAR(352.0f, Mathf::MoveTowardsAngle(350, 10, 2), 1e-4f);
    EXPECT_NEAR(8.0f, Mathf::MoveTowardsAngle(10, 350, 2), 1e-4f);
    // The remaining 15 degrees fit into the step of 20, so the target is returned as given: 10,
    // not 370.
    EXPECT_EQ(10.0f, Mathf::MoveTowardsAngle(355, 10, 20));
}

TEST(MathfTest, SmoothDampCheckValues) {
    float x = 0, v = 0;
    // The three values are positions after successive steps of 0.02. Position and velocity carry
    // over from call to call, so an error in the velocity of one step shows in the next.
    for (const float expected : {0.07957172f, 0.2947245f, 0.6104155f}) {
        x = Mathf::SmoothDamp(x, 10, v, 0.3f, Mathf::Infinity, 0.02f);
        EXPECT_NEAR(expected, x, 1e-6f);
    }
    // Without the speed limit argument: same spring.
    float x2 = 0, v2 = 0;
    // Takes the same number of steps as the loop above. Exact equality of position and velocity
    // requires both overloads to do the same arithmetic.
    for (int i = 0; i < 3; ++i)
        x2 = Mathf::SmoothDamp(x2, 10, v2, 0.3f, 0.02f);
    EXPECT_EQ(x, x2);
    EXPECT_EQ(v, v2);
}

TEST(MathfTest, SmoothDampSettlesWithoutOvershoot) {
    for (const float target : {10.0f, -10.0f}) {
        float x = 0, v = 0;
        for (int i = 0; i < 500; ++i) {
            x = Mathf::SmoothDamp(x, target, v, 0.3f, 0.02f);
            // Multiplying by the sign lets one bound serve both directions: for the target -10 a
            // position of -9 becomes 9, which is within 10. ASSERT stops at the first bad step
            // instead of reporting hundreds.
            ASSERT_LE(x * Mathf::Sign(target), std::fabs(target)) << "step " << i;
        }
        EXPECT_NEAR(target, x, 1e-3f);
        EXPECT_NEAR(0.0f, v, 1e-2f);
    }
}

TEST(MathfTest, SmoothDampSnapsOnOvershoot) {
    // Moving fast towards a target just ahead: lands on it with zero velocity.
    float v = 100;
    // At a speed of 100 a step of 0.1 would cover 10 units, far past the target at 1. The velocity
    // must be cleared too, or the next call would carry the value away again.
    EXPECT_EQ(1.0f, Mathf::SmoothDamp(0, 1, v, 0.3f, 0.1f));
    EXPECT_EQ(0.0f, v);
}

TEST(MathfTest, SmoothDampCapsSpeed) {
    float x = 0, v = 0;
    for (int i = 0; i < 250; ++i) {
        // The target is far enough away that the cap of 2 governs the motion. 250 steps of 0.02
        // are 5 seconds, so at most 10 units can be covered, which is the bound checked at the
        // end.
        x = Mathf::SmoothDamp(x, 100, v, 1.0f, 2.0f, 0.02f);
        ASSERT_LE(v, 2.0f * 1.001f) << "step " << i;
    }
    EXPECT_NEAR(2.0f, v, 0.02f);
    EXPECT_LT(x, 10.0f);
}

TEST(MathfTest, SmoothDampHandlesZeroTimes) {
    float v = 0;
    // The velocity check matters as much as the position: deriving velocity by dividing by a zero
    // time step would leave NaN in v, and NaN fails the comparison.
    EXPECT_EQ(3.0f, Mathf::SmoothDamp(3, 10, v, 0.3f, 0.0f)); // no time, no movement
    EXPECT_EQ(0.0f, v);
    v = 0;
    const float x = Mathf::SmoothDamp(0, 10, v, 0.0f, 0.02f); // smoothTime clamped, not divided by 0
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(v));
    EXPECT_NEAR(10.0f, x, 1e-3f);
}

TEST(MathfTest, SmoothDampAngleCrossesZero) {
    float v = 0;
    const float a = Mathf::SmoothDampAngle(350, 10, v, 0.3f, 0.02f);
    // The angle rises past 350 towards 370 instead of falling back through 180, and it is not
    // wrapped.
    EXPECT_GT(a, 350.0f);
    EXPECT_GT(v, 0.0f);
    float x = 0, vx = 0;
    // The angular version has to match the scalar spring over the shortest difference, which is 20
    // degrees, with 350 added.
    EXPECT_NEAR(350.0f + Mathf::SmoothDamp(x, 20, vx, 0.3f, 0.02f), a, 1e-4f);
}

TEST(MathfTest, VectorSmoothDamp) {
    // Along one axis it is the scalar spring.
    Vector3 p{}, v{};
    // These are the values of the scalar test, so the two versions cannot drift apart; y and z
    // have to stay at 0.
    for (const float expected : {0.07957172f, 0.2947245f, 0.6104155f}) {
        p = Mathf::SmoothDamp(p, {10, 0, 0}, v, 0.3f, 0.02f);
        ExpectNear({expected, 0, 0}, p, 1e-6f);
    }
    // The speed limit caps the length of the velocity, not each component.
    p = {};
    // Position and velocity are reset together, since a leftover velocity would feed into the
    // first step of the next part.
    v = {};
    for (int i = 0; i < 250; ++i)
        p = Mathf::SmoothDamp(p, {100, 100, 0}, v, 1.0f, 2.0f, 0.02f);
    // Along the diagonal each component settles near 1.41. Capping x and y separately would let
    // both reach 2 and give a length of about 2.83.
    EXPECT_NEAR(2.0f, v.Magnitude(), 0.02f);
    EXPECT_NEAR(v.x, v.y, 1e-4f);
    // Overshoot snaps to the target.
    v = {0, 0, 100};
    // The vector form of the snap: 100 * 0.1 is 10 units along z, well past the target at 1, so
    // position and velocity end on exact values.
    EXPECT_EQ((Vector3{0, 0, 1}), Mathf::SmoothDamp({}, {0, 0, 1}, v, 0.3f, 0.1f));
    EXPECT_EQ(Vector3::Zero(), v);
}

// ---- Quaternion ----

TEST(QuaternionTest, IdentityAndDefault) {
    EXPECT_EQ(Quaternion::Identity(), Quaternion{});
    EXPECT_EQ((Vector3{1, 2, 3}), Quaternion::Identity() * (Vector3{1, 2, 3}));
    EXPECT_EQ(Quaternion::Identity(), Quaternion::Euler(0, 0, 0));
    EXPECT_NE(Quaternion::Identity(), (Quaternion{0, 0, 0, -1})); // exact, not "same rotation"
}

TEST(QuaternionTest, EulerCheckValue) {
    // With half angles 15, 30 and 45 degrees, x = cos30 * sin15 * cos45 + sin30 * cos15 * sin45 =
    // 0.1585 + 0.3415 = 0.5. Three different angles are used so that a change in the order of the
    // axes shows.
    ExpectNear({0.5f, 0.1830127f, 0.5f, 0.6830127f}, Quaternion::Euler(30, 60, 90), 1e-6f);
    ExpectNear({0.5f, 0.1830127f, 0.5f, 0.6830127f}, Quaternion::Euler(Vector3{30, 60, 90}), 1e-6f);
}

TEST(QuaternionTest, EulerAxesFollowTheFrame) {
    struct Case {
        Vector3 euler, in, out;
    };
    // The combined rows settle the order of the turns. For {90, 90, 0} the pitch takes up to
    // forward and the yaw then takes forward to right; with the yaw first, up would end at
    // forward.
    const std::vector<Case> cases = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()}, // positive yaw turns +Z to +X
        {{0, 90, 0}, Vector3::Right(), Vector3::Back()},
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()}, // positive pitch tips the nose down
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
        // Z first, then X, then Y.
        {{90, 90, 0}, Vector3::Up(), Vector3::Right()},
        {{0, 90, 90}, Vector3::Right(), Vector3::Up()},
        {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler" << c.euler << " * " << c.in);
        ExpectNear(c.out, Quaternion::Euler(c.euler) * c.in);
    }
}

TEST(QuaternionTest, EulerAnglesInvertEulerInRange) {
    struct Case {
        Vector3 in, out;
    };
    // Results are reported in [0, 360), so -30 comes back as 330 and 450 as 90. In the first
    // locked row y - z is 30 - 20 = 10, and in the second y + z is 50.
    const std::vector<Case> cases = {
        {{30, 60, 90}, {30, 60, 90}},
        {{-30, -45, -10}, {330, 315, 350}},
        {{0, 450, 0}, {0, 90, 0}},
        {{10, 0, 0}, {10, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 180, 0}, {0, 180, 0}},
        // Gimbal lock: only y - z (x = 90) or y + z (x = 270) is defined; z is reported as 0.
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
        {{90, 0, 0}, {90, 0, 0}},
        // x beyond 90 comes back as the equivalent triple with x in [-90, 90].
        {{120, 0, 0}, {60, 180, 180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler" << c.in);
        const Vector3 e = Quaternion::Euler(c.in).EulerAngles();
        // Compare on the circle so 359.99999 and 0 count as equal.
        for (const auto& [want, got] : {std::pair{c.out.x, e.x}, {c.out.y, e.y}, {c.out.z, e.z}})
            EXPECT_NEAR(0.0f, Mathf::DeltaAngle(want, got), 2e-3f) << "got " << e;
    }
}

TEST(QuaternionTest, EulerAnglesRoundTripEverywhere) {
    // The pitches crowd around 90 and -90, where yaw and roll turn about nearly the same axis and
    // extracting them loses precision.
    const float xs[] = {-180, -120,   -90.0f,  -89.999f, -45,     0,   0.001f,
                        45,   89.99f, 89.999f, 90,       90.001f, 135, 270};
    const float ys[] = {-170, -90, 0, 33, 179.5f, 359};
    const float zs[] = {-135, 0, 12.5f, 90, 200};
    for (const float x : xs)
        for (const float y : ys)
            for (const float z : zs) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                const Vector3 e = q.EulerAngles();
                SCOPED_TRACE(::testing::Message() << "Euler(" << x << ", " << y << ", " << z << ") -> " << e);
                for (const float a : {e.x, e.y, e.z}) {
                    // The upper bound is exclusive, so a tiny negative angle must not round up to
                    // 360 when it is wrapped.
                    EXPECT_GE(a, 0.0f);
                    EXPECT_LT(a, 360.0f);
                }
                // The triples are not compared directly, because different angles can describe the
                // same rotation; rebuilding the quaternion compares what they do.
                ExpectSameRotation(q, Quaternion::Euler(e), 1e-3f);
            }
}

TEST(QuaternionTest, ProductComposesAndInverseUndoes) {
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::Euler(-40, 5, 70);
    const Vector3 v{1, -2, 0.5f};
    // In a product the right-hand rotation is applied first: b turns the vector, then a.
    ExpectNear(a * (b * v), (a * b) * v);
    ExpectNear(v, Quaternion::Inverse(a) * (a * v));
    ExpectSameRotation(Quaternion::Identity(), a * Quaternion::Inverse(a));
    // Rotation keeps lengths.
    EXPECT_NEAR(v.Magnitude(), (a * v).Magnitude(), kTol);
}

TEST(QuaternionTest, AngleAxis) {
    // The axis has length 5, so it must be normalised first; otherwise the quaternion would not
    // have unit length.
    ExpectNear(Vector3::Right(), Quaternion::AngleAxis(90, {0, 5, 0}) * Vector3::Forward());
    ExpectNear(Vector3::Left(), Quaternion::AngleAxis(-90, Vector3::Up()) * Vector3::Forward());
    ExpectSameRotation(Quaternion::Euler(0, 0, 37), Quaternion::AngleAxis(37, Vector3::Forward()));
    // Without an axis there is nothing to turn about, and the result is exactly the identity.
    EXPECT_EQ(Quaternion::Identity(), Quaternion::AngleAxis(45, Vector3::Zero()));
}

TEST(QuaternionTest, NormalizedAndDot) {
    // Dividing by the length, the square root of 8, leaves 0.7071 in y and w. These are the sine
    // and cosine of 45 degrees, so this is a yaw of 90.
    const Quaternion q = Quaternion{0, 2, 0, 2}.Normalized();
    EXPECT_NEAR(1.0f, Quaternion::Dot(q, q), kTol);
    ExpectNear(Yaw(90), q);
    // A quaternion of zeros has no length to divide by and becomes the identity, which is still a
    // usable rotation.
    EXPECT_EQ(Quaternion::Identity(), (Quaternion{0, 0, 0, 0}).Normalized());
}

TEST(QuaternionTest, LookRotationCheckValue) {
    // The direction lies at a yaw of 45 degrees and a pitch of about -35.26, negative because a
    // positive pitch tips the nose down. Compared by component, so the sign of the quaternion is
    // fixed as well.
    ExpectNear({-0.2798481f, 0.3647052f, 0.1159169f, 0.8804762f}, Quaternion::LookRotation({1, 1, 1}), 1e-6f);
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUpright) {
    // None of these is parallel to up, and most are not of unit length. The parallel directions
    // are covered by the degenerate cases.
    const std::vector<Vector3> dirs = {{1, 1, 1}, {0, 0, -1}, {-3, 0.5f, 0}, {0.2f, -0.9f, 0.1f}, {5, 0, 5}};
    for (const Vector3 f : dirs) {
        SCOPED_TRACE(::testing::Message() << "forward " << f);
        const Quaternion q = Quaternion::LookRotation(f);
        ExpectNear(f.Normalized(), q * Vector3::Forward());
        // The forward check alone would allow a roll about the view direction; these two rule it
        // out.
        EXPECT_NEAR(0.0f, (q * Vector3::Right()).y, kTol); // right stays level
        EXPECT_GT((q * Vector3::Up()).y, 0.0f);            // and up stays up
    }
    ExpectSameRotation(Yaw(90), Quaternion::LookRotation(Vector3::Right()));
    ExpectSameRotation(Yaw(180), Quaternion::LookRotation(Vector3::Back()));
}

TEST(QuaternionTest, LookRotationWithOtherUp) {
    const Quaternion q = Quaternion::LookRotation(Vector3::Forward(), Vector3::Right());
    ExpectNear(Vector3::Forward(), q * Vector3::Forward());
    // The requested up is at right angles to forward here, so it can be met exactly.
    ExpectNear(Vector3::Right(), q * Vector3::Up());
}

TEST(QuaternionTest, LookRotationDegenerateCases) {
    EXPECT_EQ(Quaternion::Identity(), Quaternion::LookRotation(Vector3::Zero()));
    // Parallel to up: the shortest turn of +Z onto the direction.
    ExpectSameRotation(Quaternion::AngleAxis(-90, Vector3::Right()), Quaternion::LookRotation({0, 3, 0}));
    ExpectSameRotation(Quaternion::AngleAxis(90, Vector3::Right()),
                       Quaternion::LookRotation(Vector3::Down()));
    ExpectNear(Vector3::Up(), Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward());
    // Here up points exactly against the direction, so their cross product gives no right axis.
    // The result has to fall back to the shortest turn, as with the default up.
    ExpectSameRotation(Quaternion::FromToRotation(Vector3::Forward(), {1, -2, 0}),
                       Quaternion::LookRotation({1, -2, 0}, {-1, 2, 0}));
    // A zero up is no help either.
    ExpectNear(Vector3::Right(),
               Quaternion::LookRotation(Vector3::Right(), Vector3::Zero()) * Vector3::Forward());
}

TEST(QuaternionTest, FromToRotation) {
    struct Case {
        Vector3 from, to;
    };
    // Includes identical and opposite directions as well as vectors of different lengths. For
    // opposite ones the cross product vanishes, and a perpendicular axis has to be chosen in some
    // other way.
    const std::vector<Case> cases = {{{0, 0, 1}, {1, 0, 0}},     {{1, 2, 3}, {-2, 0.5f, 1}},
                                     {{0, 0, 1}, {0, 0, 1}},     {{0, 0, 1}, {0, 0, -4}},
                                     {{0, 1, 0}, {0, -1, 0}},    {{1, 1, 0}, {-1, -1, 0}},
                                     {{0, 0, 1}, {1e-3f, 0, -1}}}; // nearly a half turn
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        ExpectNear(c.to.Normalized(), q * c.from.Normalized());
        // Reaching the target is not enough, since an added twist about it would go unnoticed. The
        // turn must also be no larger than the angle between the two vectors.
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), Quaternion::Angle(Quaternion::Identity(), q), 1e-3f);
    }
    // A half turn from forward to back turns about up, keeping the horizon.
    ExpectSameRotation(Yaw(180), Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()));
    EXPECT_EQ(Quaternion::Identity(), Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()));
}

TEST(QuaternionTest, AngleBetweenRotations) {
    EXPECT_NEAR(90.0f, Quaternion::Angle(Quaternion::Identity(), Yaw(90)), 1e-4f);
    // The headings 350 and 10 are 20 degrees apart; the longer way round, 340, is never the
    // answer.
    EXPECT_NEAR(20.0f, Quaternion::Angle(Yaw(350), Yaw(10)), 1e-3f);
    EXPECT_NEAR(180.0f, Quaternion::Angle(Yaw(0), Yaw(180)), 1e-3f);
    const Quaternion q = Yaw(30);
    EXPECT_NEAR(0.0f, Quaternion::Angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 1e-4f); // same rotation
    // The cosine of half this angle differs from 1 by about 4e-9, which single precision rounds
    // away. An angle taken from the dot product alone would come out as 0.
    EXPECT_NEAR(0.01f, Quaternion::Angle(q, q * Quaternion::AngleAxis(0.01f, {1, 1, 0})), 1e-4f);
}

TEST(QuaternionTest, SlerpClampsAndTakesTheShortArc) {
    ExpectSameRotation(Yaw(45), Quaternion::Slerp(Yaw(0), Yaw(90), 0.5f));
    ExpectSameRotation(Yaw(30), Quaternion::Slerp(Yaw(0), Yaw(90), 1.0f / 3.0f));
    ExpectSameRotation(Yaw(0), Quaternion::Slerp(Yaw(0), Yaw(90), -1));
    ExpectSameRotation(Yaw(90), Quaternion::Slerp(Yaw(0), Yaw(90), 2));
    // Without clamping, t = 1.5 carries on past the target: 80 * 1.5 = 120.
    ExpectSameRotation(Yaw(120), Quaternion::SlerpUnclamped(Yaw(0), Yaw(80), 1.5f));
    // 350 -> 10 goes through 0, not round through 180.
    ExpectSameRotation(Yaw(0), Quaternion::Slerp(Yaw(350), Yaw(10), 0.5f));
    // The other sign of the same target takes the same path.
    const Quaternion b = Yaw(100);
    // Negating the four components keeps the rotation but puts it on the far side of the sphere.
    // Interpolating without correcting the sign would go the long way and reach 230 degrees half
    // way, not 50.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    ExpectSameRotation(Yaw(50), Quaternion::Slerp(Yaw(0), negB, 0.5f));
    // Nearly equal rotations stay well defined.
    const Quaternion near = Quaternion::Slerp(Yaw(10), Yaw(10.001f), 0.5f);
    EXPECT_NEAR(1.0f, Quaternion::Dot(near, near), kTol);
    ExpectSameRotation(Yaw(10.0005f), near);
}

TEST(QuaternionTest, LerpIsNormalisedClampedAndShort) {
    const Quaternion mid = Quaternion::Lerp(Yaw(0), Yaw(90), 0.5f);
    // The plain average of these two quaternions has a length of about 0.92, so it must be
    // normalised to remain a rotation.
    EXPECT_NEAR(1.0f, Quaternion::Dot(mid, mid), kTol);
    ExpectSameRotation(Yaw(45), mid);
    ExpectSameRotation(Yaw(90), Quaternion::Lerp(Yaw(0), Yaw(90), 7));
    ExpectSameRotation(Yaw(0), Quaternion::Lerp(Yaw(0), Yaw(90), -7));
    // The short way from 340 to 20 passes through 0; its middle is not 180.
    ExpectSameRotation(Yaw(0), Quaternion::Lerp(Yaw(340), Yaw(20), 0.5f));
}

TEST(QuaternionTest, RotateTowardsStepsWithoutPassing) {
    const Quaternion from = Yaw(0);
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    const Quaternion step = Quaternion::RotateTowards(from, to, 30);
    // The two angles add up to the full 90 degrees, which shows that the step stays on the direct
    // path.
    EXPECT_NEAR(30.0f, Quaternion::Angle(from, step), 1e-3f);
    EXPECT_NEAR(60.0f, Quaternion::Angle(step, to), 1e-3f);
    // When the step covers the rest of the way the target is returned unchanged, hence the exact
    // comparison. The next check does the same with no angle left to divide by.
    EXPECT_EQ(to, Quaternion::RotateTowards(from, to, 200));
    EXPECT_EQ(to, Quaternion::RotateTowards(to, to, 5));
    // The step is a size, not a direction: a positive 10 still turns towards negative yaw when the
    // target lies there.
    ExpectSameRotation(Yaw(-10), Quaternion::RotateTowards(Yaw(0), Yaw(-90), 10));
}

} // namespace
} // namespace engine
