/*
 * Checks how a Transform turns local position, rotation and scale into world values and back, with
 * results worked out by hand. A local point is scaled, turned and then moved by its parent, and so
 * on up the chain; setting a world value undoes these steps in reverse order to find the local
 * one. The later tests change the parent under either rule, move and turn an object about its own
 * or the world's axes, and feed in rotations that are not of unit length or not usable at all.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace engine {
namespace {

// Absolute tolerance for each component; the positions compared here stay within about ten units
// of the origin.
constexpr float kTol = 1e-4f;

void ExpectNear(Vector3 expected, Vector3 actual) {
    EXPECT_NEAR(expected.x, actual.x, kTol) << "expected " << expected << ", got " << actual;
    EXPECT_NEAR(expected.y, actual.y, kTol) << "expected " << expected << ", got " << actual;
    EXPECT_NEAR(expected.z, actual.z, kTol) << "expected " << expected << ", got " << actual;
}

// Compares by the angle between the two rotations, not number by number.
void ExpectSameRotation(Quaternion expected, Quaternion actual) {
    EXPECT_LT(Quaternion::Angle(expected, actual), 1e-2f) << "expected " << expected << ", got " << actual;
}

// A positive angle turns to the right: Yaw(90) takes (x, y, z) to (z, y, -x), so +Z lands on +X
// and +X on -Z. The expected values below build on this.
Quaternion Yaw(float degrees) {
    return Quaternion::AngleAxis(degrees, Vector3::Up());
}

// A parent at (1, 2, 3), turned 90 degrees to the right (+Z onto +X), scaled (2, 1, 3).
struct TransformTest : ::testing::Test {
    // Members are initialised in the order they are declared, so the world must come before its
    // objects, the parent before the child that is created under it, and both before the
    // references to their transforms.
    World world;
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent);
    Transform& p = parent.GetTransform();
    Transform& c = child.GetTransform();

    // The child already exists when the parent gets its pose, so its world values have to follow
    // later changes of the parent. Its own local values are left alone, which puts it at (1, 2, 3)
    // facing +X.
    void SetUp() override {
        p.SetLocalPosition({1, 2, 3});
        p.SetLocalRotation(Yaw(90));
        p.SetLocalScale({2, 1, 3});
    }
};

TEST_F(TransformTest, WorldValuesComeThroughARotatedScaledParent) {
    c.SetLocalPosition({1, 1, 1});
    c.SetLocalRotation(Yaw(30));
    // scaled to (2, 1, 3), turned onto (3, 1, -2), moved by (1, 2, 3)
    ExpectNear({4, 3, 1}, c.Position());
    // Turns about the same axis add up: 90 + 30 = 120 degrees. Forward is then (sin 120, 0, cos
    // 120) = (0.866, 0, -0.5).
    ExpectSameRotation(Yaw(120), c.Rotation());
    ExpectNear({0.8660254f, 0, -0.5f}, c.Forward());
    ExpectNear({-0.5f, 0, -0.8660254f}, c.Right());
    ExpectNear({0, 1, 0}, c.Up());
    ExpectNear({2, 1, 3}, c.LossyScale());
}

TEST_F(TransformTest, SettingWorldValuesFindsTheLocalOnes) {
    // The way back: (4, 3, 1) less (1, 2, 3) is (3, 1, -2), turned back it is (2, 1, 3), and
    // divided by the scale (1, 1, 1).
    c.SetPosition({4, 3, 1});
    c.SetRotation(Yaw(120));
    ExpectNear({1, 1, 1}, c.LocalPosition());
    ExpectSameRotation(Yaw(30), c.LocalRotation());
    // Setting the rotation afterwards must not have moved the child.
    ExpectNear({4, 3, 1}, c.Position());
}

TEST_F(TransformTest, PointsGoBackAndForthAndDirectionsIgnoreScale) {
    for (Vector3 local : {Vector3{0, 0, 0}, Vector3{1, -2, 0.5f}, Vector3{-3, 4, 5}}) {
        const Vector3 there = p.TransformPoint(local);
        ExpectNear(local, p.InverseTransformPoint(there));
    }
    // The parent scales Z by 3, yet the direction keeps its length of 1.
    ExpectNear({1, 0, 0}, p.TransformDirection({0, 0, 1}));
    ExpectNear({0, 0, 1}, p.InverseTransformDirection({1, 0, 0}));
}

// Positions follow the whole chain exactly, even under a non-uniform scale above a turn.
TEST(TransformChainTest, PositionThroughAScaledGrandparentAndTurnedParent) {
    World world;
    GameObject& g = world.CreateObject("g");
    GameObject& p = world.CreateObject("p", &g);
    GameObject& c = world.CreateObject("c", &p);
    g.GetTransform().SetLocalScale({2, 1, 1});
    p.GetTransform().SetLocalPosition({1, 0, 0});
    p.GetTransform().SetLocalRotation(Yaw(90));
    c.GetTransform().SetLocalPosition({1, 0, 0});
    // c sits at (1, 0, -1) in g's space; g doubles x only.
    ExpectNear({2, 0, 0}, p.GetTransform().Position());
    // The order matters: scaling by g's factor before p's turn would stretch the wrong axis and
    // give (2, 0, -2).
    ExpectNear({2, 0, -1}, c.GetTransform().Position());
    c.GetTransform().SetPosition({4, 0, -3});
    ExpectNear({3, 0, 1},
               c.GetTransform().LocalPosition()); // g space (2, 0, -3), less (1, 0, 0), turned back
    ExpectNear({4, 0, -3}, c.GetTransform().Position());
}

TEST(TransformParentTest, SetParentKeepingTheWorldPose) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    GameObject& mover = world.CreateObject("mover");
    parent.GetTransform().SetPosition({1, 0, 0});
    parent.GetTransform().SetRotation(Yaw(90));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    mover.GetTransform().SetPosition({5, 0, 0});
    mover.GetTransform().SetRotation(Yaw(45));

    // The local values are recomputed so that the world pose stays: (5, 0, 0) less (1, 0, 0) is
    // (4, 0, 0), turned back (0, 0, 4), halved (0, 0, 2). The rotation becomes 45 - 90 = -45
    // degrees.
    mover.SetParent(&parent, true);
    EXPECT_EQ(mover.Parent(), &parent);
    EXPECT_EQ(parent.ChildCount(), 1);
    // An object with a parent no longer counts as a root, so only the parent is left.
    EXPECT_EQ(world.Roots().size(), 1u);
    ExpectNear({5, 0, 0}, mover.GetTransform().Position());
    ExpectSameRotation(Yaw(45), mover.GetTransform().Rotation());
    ExpectNear({1, 1, 1}, mover.GetTransform().LossyScale());
    ExpectNear({0, 0, 2}, mover.GetTransform().LocalPosition());
    ExpectSameRotation(Yaw(-45), mover.GetTransform().LocalRotation());

    mover.SetParent(nullptr, true);
    EXPECT_EQ(mover.Parent(), nullptr);
    EXPECT_EQ(world.Roots().size(), 2u);
    // At the root local and world values are the same, so the scale must be back at 1 and not keep
    // what it needed under the parent.
    ExpectNear({5, 0, 0}, mover.GetTransform().LocalPosition());
    ExpectNear({1, 1, 1}, mover.GetTransform().LocalScale());
}

TEST(TransformParentTest, SetParentKeepingTheLocalValues) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    GameObject& mover = world.CreateObject("mover");
    parent.GetTransform().SetPosition({1, 0, 0});
    parent.GetTransform().SetRotation(Yaw(90));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    mover.GetTransform().SetPosition({5, 0, 0});

    mover.SetParent(&parent, false);
    ExpectNear({5, 0, 0}, mover.GetTransform().LocalPosition());
    // The kept local (5, 0, 0) now reads in the parent's space: doubled to (10, 0, 0), turned to
    // (0, 0, -10), moved by (1, 0, 0).
    ExpectNear({1, 0, -10}, mover.GetTransform().Position());
}

TEST(TransformParentTest, ParentingUnderItsOwnDescendantIsRefused) {
    World world;
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b", &a);
    // Accepting this would close a loop of a under b under a, and a walk up the parents would
    // never end. Both links must stay as they were; an object as its own parent is the shortest
    // such loop.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    a.SetParent(&a);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_TRUE(world.Log().Contains("'a'"));
}

TEST_F(TransformTest, MovingAndTurning) {
    c.Translate({0, 0, 1}); // world axes
    // One unit in world space, not three: the parent's scale does not stretch the move.
    ExpectNear({1, 2, 4}, c.Position());
    c.SetPosition({1, 2, 3});
    c.Translate({0, 0, 1}, true); // own axes: forward is +X here
    ExpectNear({2, 2, 3}, c.Position());

    // A world rotation, so it cancels the parent's 90 degrees and the turns below start from the
    // world axes.
    c.SetRotation(Quaternion::Identity());
    c.Rotate({0, 90, 0}); // own axes
    ExpectSameRotation(Yaw(90), c.Rotation());
    c.Rotate({90, 0, 0}, false); // about world X: forward (+X) stays, up tips onto +Z
    ExpectNear({1, 0, 0}, c.Forward());
    ExpectNear({0, 0, 1}, c.Up());

    c.SetPosition({0, 0, 0});
    // The target is a world point. LookAt sets the whole rotation, so the tilt left by the turn
    // above is gone and up is +Y again.
    c.LookAt({0, 0, -5});
    ExpectNear({0, 0, -1}, c.Forward());
    ExpectNear({0, 1, 0}, c.Up());
}

// A rotation written as four raw numbers (an arm turned by hand) is kept at unit length,
// so a child's world position stays at its distance and is never scaled by the parent.
TEST(TransformRotationTest, FourRawNumbersAreStoredAtUnitLength) {
    struct Case {
        const char* name;
        Quaternion raw;
    };
    // Each is a multiple of the same quarter turn about Y. The last one's squares, about 9e60, are
    // beyond the range of a float, so a length worked out in plain float would be infinite.
    const Case cases[] = {
        {"twice too long", {0, 2 * 0.70710678f, 0, 2 * 0.70710678f}},
        {"a little short", {0, 0.6f, 0, 0.6f}},
        {"huge but finite", {0, 3e30f, 0, 3e30f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The arm has no parent, so both setters must store the same local rotation.
        for (const bool world : {false, true}) {
            World w;
            GameObject& arm = w.CreateObject("arm");
            GameObject& bucket = w.CreateObject("bucket", &arm);
            bucket.GetTransform().SetLocalPosition({0, 0, 2});
            if (world)
                arm.GetTransform().SetRotation(c.raw);
            else
                arm.GetTransform().SetLocalRotation(c.raw);
            const Quaternion q = arm.GetTransform().LocalRotation();
            EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f) << q;
            ExpectNear({2, 0, 0}, bucket.GetTransform().Position()); // a quarter turn, same length
            // Bringing a usable rotation to unit length is silent; only a refused one is logged.
            EXPECT_TRUE(w.Log().Lines().empty());
        }
    }
}

TEST(TransformRotationTest, NotANumberOrZeroIsRefusedWithAWarningNamingTheObject) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // None of these can be brought to unit length: a NaN spreads to the length, infinity divided
    // by infinity is NaN, and zero has no length to divide by.
    const Quaternion bad[] = {{nan, 0, 0, 1}, {0, 0, 0, nan}, {inf, 0, 0, 1}, {0, 0, 0, 0}};
    for (const Quaternion& q : bad) {
        SCOPED_TRACE(testing::PrintToString(q));
        World w;
        GameObject& arm = w.CreateObject("digger arm");
        // Not the identity, so a refusal that reset the rotation would show up.
        arm.GetTransform().SetLocalRotation(Yaw(30));
        const Quaternion before = arm.GetTransform().LocalRotation();
        arm.GetTransform().SetLocalRotation(q);
        arm.GetTransform().SetRotation(q);
        EXPECT_EQ(arm.GetTransform().LocalRotation(), before);
        // One warning from each of the two setters.
        ASSERT_EQ(w.Log().Lines().size(), 2u);
        EXPECT_EQ(w.Log().Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(w.Log().Lines()[0].text.find("'digger arm': rotation"), std::string::npos)
            << w.Log().Lines()[0].text;
        EXPECT_NE(w.Log().Lines()[0].text.find("refused"), std::string::npos);
    }
}

} // namespace
} // namespace engine
