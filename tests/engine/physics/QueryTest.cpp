/*
 * Runs rays, sphere casts and sphere overlaps against small sets of colliders and checks what they
 * report. A test builds its colliders on a fresh PhysicsStage, queries stage.physics directly and
 * reads the returned bool together with the RaycastHit it fills. No test here steps the
 * simulation, so colliders are found where they were created, and the sync test depends on that by
 * moving one afterwards. In a layer mask bit n admits layer n. Parameterised suites cover the
 * masks, the shapes that may hold a ray's origin, and rays that start or end very close to a face.
 */
#include "tests/engine/physics/PhysicsStage.h"

#include <gtest/gtest.h>

namespace engine::physics_test {
namespace {

// Exact enough for rays; the sphere cast checks below use a looser 0.01 instead.
constexpr float kTol = 1e-3f;
constexpr int kAll = PhysicsSystem::AllLayers;

struct MaskCase {
    const char* name;
    // Bit n admits layer n: 1 << 9 lets only "far" through, and ~(1 << 8) lets through all but
    // layer 8.
    int mask;
    float maxDistance;
    const char* expected; // object hit, or null
    // Read only when expected is set, so rows that miss leave it at 0.
    float distance;
};

class RaycastMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(RaycastMaskTest, HitsTheNearestColliderThatPasses) {
    const MaskCase& c = GetParam();
    PhysicsStage stage;
    // The front faces lie half a unit before the centres, at z = 4.5 and z = 9.5. "aside" is
    // nearer in z but three units off the ray, so it must not win although it shares a layer with
    // "near".
    stage.Box("near", {0, 0, 5}).Owner().SetLayer(8);
    stage.Box("far", {0, 0, 10}).Owner().SetLayer(9);
    stage.Box("aside", {3, 0, 2}).Owner().SetLayer(8);
    RaycastHit hit;
    // The direction has length 2 on purpose. Distances must still come out in world units: 4.5 for
    // the near box, not the 2.25 that counting in direction lengths would give.
    const bool found = stage.physics.Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, hit);
    // An ASSERT, because the lines below read through the hit's object, which a miss does not
    // provide.
    ASSERT_EQ(c.expected != nullptr, found);
    if (!found)
        return;
    EXPECT_EQ(c.expected, hit.gameObject->Name());
    EXPECT_EQ(hit.gameObject->GetComponent<BoxCollider>(), hit.collider.Get());
    // These boxes have a collider but no Rigidbody, so the hit must leave the body null.
    EXPECT_EQ(nullptr, hit.rigidbody.Get());
    EXPECT_NEAR(c.distance, hit.distance, kTol);
    EXPECT_TRUE(Near({0, 0, c.distance}, hit.point, kTol)) << hit.point;
    EXPECT_TRUE(Near(Vector3::Back(), hit.normal, kTol)) << hit.normal;
}

// TooShort stops at 4.4, a tenth before the near face at 4.5. The last argument turns each row's
// name into the test's suffix, so names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Masks, RaycastMaskTest,
                         ::testing::Values(MaskCase{"All", kAll, 100, "near", 4.5f},
                                           MaskCase{"OnlyFar", 1 << 9, 100, "far", 9.5f},
                                           MaskCase{"OnlyNear", 1 << 8, 100, "near", 4.5f},
                                           MaskCase{"AllButNear", ~(1 << 8), 100, "far", 9.5f},
                                           MaskCase{"DefaultLayers", PhysicsSystem::DefaultRaycastLayers,
                                                    PhysicsSystem::Infinity, "near", 4.5f},
                                           MaskCase{"None", 0, 100, nullptr, 0},
                                           MaskCase{"TooShort", kAll, 4.4f, nullptr, 0},
                                           MaskCase{"ZeroLength", kAll, 0, nullptr, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RaycastTest, DefaultLayersSkipTheIgnoreRaycastLayer) {
    PhysicsStage stage;
    // The glass is nearer than the wall, so reaching the wall shows that the default mask left the
    // glass out.
    stage.Box("glass", {0, 0, 5}).Owner().SetLayer(PhysicsSystem::IgnoreRaycastLayer);
    stage.Box("wall", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(stage.physics.Raycast({}, Vector3::Forward(), 100, PhysicsSystem::DefaultRaycastLayers, hit));
    EXPECT_EQ("wall", hit.gameObject->Name());
}

// A zero vector cannot be normalised into a direction, so the query has to report a miss rather
// than a hit with meaningless numbers.
TEST(RaycastTest, ZeroDirectionHitsNothing) {
    PhysicsStage stage;
    stage.Box("wall", {0, 0, 0});
    RaycastHit hit;
    EXPECT_FALSE(stage.physics.Raycast({0, 0, -5}, {}, 100, kAll, hit));
}

enum class Shape { Box, Sphere, Capsule };

class RayOriginInsideTest : public ::testing::TestWithParam<Shape> {};

// Puts the chosen collider on an object at the origin and returns a reference to it, so the test
// can compare its address with the hit. The capsule case breaks out of the switch to be built
// below, which gives each enumerator a return without a default label.
Collider& MakeShape(PhysicsStage& stage, Shape shape) {
    GameObject& object = stage.Object("shell", {0, 0, 0});
    switch (shape) {
    case Shape::Box:
        return object.AddComponent<BoxCollider>();
    case Shape::Sphere:
        return object.AddComponent<SphereCollider>();
    case Shape::Capsule:
        break;
    }
    auto& capsule = object.AddComponent<CapsuleCollider>();
    capsule.SetDirection(2);
    return capsule;
}

TEST_P(RayOriginInsideTest, IgnoresTheColliderHoldingTheOrigin) {
    PhysicsStage stage;
    Collider& shell = MakeShape(stage, GetParam());
    stage.Box("wall", {0, 0, 5});
    RaycastHit hit;
    // The origin at z = 0.2 is inside the shell. The wall's face is at 4.5, so the distance left
    // is 4.5 - 0.2 = 4.3.
    ASSERT_TRUE(stage.physics.Raycast({0, 0, 0.2f}, Vector3::Forward(), 100, kAll, hit));
    EXPECT_EQ("wall", hit.gameObject->Name());
    EXPECT_NEAR(4.3f, hit.distance, kTol);
    // A count of one means the shell is not listed for its far side either, where the ray leaves
    // it.
    EXPECT_EQ(1u, stage.physics.RaycastAll({0, 0, 0.2f}, Vector3::Forward(), 100, kAll).size());

    // From outside the same collider is hit.
    ASSERT_TRUE(stage.physics.Raycast({0, 0, -5}, Vector3::Forward(), 100, kAll, hit));
    EXPECT_EQ(&shell, hit.collider.Get());
}

INSTANTIATE_TEST_SUITE_P(Shapes, RayOriginInsideTest,
                         ::testing::Values(Shape::Box, Shape::Sphere, Shape::Capsule));

// Sends the same ray twice. Without the last argument the nearer trigger is passed over and the
// wall answers; with Collide the trigger counts and wins by distance.
TEST(RaycastTest, TriggersOnlyWhenAsked) {
    PhysicsStage stage;
    stage.Box("zone", {0, 0, 5}).SetIsTrigger(true);
    stage.Box("wall", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(stage.physics.Raycast({}, Vector3::Forward(), 100, kAll, hit));
    EXPECT_EQ("wall", hit.gameObject->Name());
    ASSERT_TRUE(stage.physics.Raycast({}, Vector3::Forward(), 100, kAll, hit, QueryTriggers::Collide));
    EXPECT_EQ("zone", hit.gameObject->Name());
}

// Both boxes sit on children of the object that has the Rigidbody. A hit must name the child's own
// collider and object while still giving the parent's body, and layers are filtered by the child's
// layer.
TEST(RaycastTest, ReportsThePartOfABodyThatWasHit) {
    PhysicsStage stage;
    GameObject& cart = stage.Object("cart", {0, 0, 0});
    auto& body = cart.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    GameObject& left = stage.Object("left", {-1, 0, 0}, &cart);
    left.SetLayer(8);
    left.AddComponent<BoxCollider>();
    GameObject& right = stage.Object("right", {1, 0, 0}, &cart);
    right.SetLayer(9);
    auto& rightBox = right.AddComponent<BoxCollider>();

    RaycastHit hit;
    ASSERT_TRUE(stage.physics.Raycast({1, 5, 0}, Vector3::Down(), 10, kAll, hit));
    EXPECT_EQ(&rightBox, hit.collider.Get());
    EXPECT_EQ(&right, hit.gameObject.Get());
    EXPECT_EQ(&body, hit.rigidbody.Get());
    // The ray passes through the right part only, which is on layer 9. The body does have a part
    // on layer 8, but elsewhere, so a filter that accepted the body as a whole would wrongly hit
    // here.
    EXPECT_FALSE(stage.physics.Raycast({1, 5, 0}, Vector3::Down(), 10, 1 << 8, hit))
        << "the left part is not there";
    ASSERT_TRUE(stage.physics.Raycast({-1, 5, 0}, Vector3::Down(), 10, 1 << 8, hit));
    EXPECT_EQ(&left, hit.gameObject.Get());
}

// Boxes are added out of order to show that results are sorted by distance. "b" is removed by its
// layer, and "d" has its face at 11.5, past the reach of 11, which leaves "a" at 2.5 and "c" at
// 8.5.
TEST(RaycastTest, AllHitsNearestFirstOncePerCollider) {
    PhysicsStage stage;
    stage.Box("c", {0, 0, 9});
    stage.Box("a", {0, 0, 3});
    stage.Box("b", {0, 0, 6}).Owner().SetLayer(5);
    stage.Box("d", {0, 0, 12});
    std::vector<std::string> names;
    for (const RaycastHit& hit : stage.physics.RaycastAll({}, Vector3::Forward(), 11, ~(1 << 5)))
        names.push_back(hit.gameObject->Name());
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), names);
}

TEST(RaycastTest, HitsAStaticMeshFromEitherSide) {
    PhysicsStage stage;
    auto& mesh = stage.Object("terrain", {0, 0, 0}).AddComponent<MeshCollider>();
    // Two triangles share the diagonal from (-5, 0, -5) to (5, 0, 5). The rays at x = 1, z = 1 run
    // exactly through that seam, so neither triangle may leave a gap there.
    mesh.SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
    RaycastHit hit;
    ASSERT_TRUE(stage.physics.Raycast({1, 3, 1}, Vector3::Down(), 10, kAll, hit));
    EXPECT_TRUE(Near({1, 0, 1}, hit.point, kTol));
    EXPECT_TRUE(Near(Vector3::Up(), hit.normal, kTol));
    ASSERT_TRUE(stage.physics.Raycast({1, -3, 1}, Vector3::Up(), 10, kAll, hit));
    EXPECT_TRUE(Near(Vector3::Down(), hit.normal, kTol)) << "the normal faces back along the ray";
}

// The sphere begins inside "start", which must not count as a hit at distance 0. The wall's face
// is at 4.5 and the sphere touches it with its front, so the centre travels 4.5 - 0.5 = 4.0 while
// the contact point stays at 4.5.
TEST(SphereCastTest, IgnoresWhatItOverlapsAtTheStart) {
    PhysicsStage stage;
    stage.Box("start", {0, 0, 0});
    stage.Box("wall", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(stage.physics.SphereCast({0, 0, 0}, 0.5f, Vector3::Forward(), 100, kAll, hit));
    EXPECT_EQ("wall", hit.gameObject->Name());
    EXPECT_NEAR(4.0f, hit.distance, 0.01f) << "how far the sphere travelled";
    EXPECT_NEAR(4.5f, hit.point.z, 0.01f) << "the point lies on the wall";
    EXPECT_TRUE(Near(Vector3::Back(), hit.normal, 0.01f)) << hit.normal;
}

TEST(SphereCastTest, CatchesWhatARayWouldMiss) {
    PhysicsStage stage;
    // The post covers x from 0.35 to 0.55, so a ray along x = 0 passes it while a sphere of radius
    // 0.5 catches its edge. Contact comes after about 2.54 units of travel, so the last cast, with
    // a reach of 2, stops short.
    stage.Box("post", {0.45f, 0, 3}, {0.2f, 4, 0.2f});
    RaycastHit hit;
    EXPECT_FALSE(stage.physics.Raycast({}, Vector3::Forward(), 10, kAll, hit));
    ASSERT_TRUE(stage.physics.SphereCast({}, 0.5f, Vector3::Forward(), 10, kAll, hit));
    EXPECT_EQ("post", hit.gameObject->Name());
    EXPECT_FALSE(stage.physics.SphereCast({}, 0.5f, Vector3::Forward(), 10, 1 << 4, hit))
        << "filtered by layer";
    EXPECT_FALSE(stage.physics.SphereCast({}, 0.5f, Vector3::Forward(), 2, kAll, hit)) << "out of reach";
}

// The wall stands in the path, so the false result comes from the refused radius and not from an
// empty scene.
TEST(SphereCastTest, NegativeRadiusIsRefusedWithAMessage) {
    PhysicsStage stage;
    stage.Box("wall", {0, 0, 5});
    RaycastHit hit;
    EXPECT_FALSE(stage.physics.SphereCast({}, -1.0f, Vector3::Forward(), 10, kAll, hit));
    EXPECT_TRUE(stage.world.Log().Contains("SphereCast with radius -1"));
}

// Results follow the order in which colliders were added, neither name nor distance: "b" was added
// before "a". The four boxes at distance 1 have their near faces at 0.5, inside the radius. The
// first query drops "masked" by its layer and "zone" as a trigger; the second admits both.
TEST(OverlapSphereTest, ListsTouchingCollidersInJoinOrder) {
    PhysicsStage stage;
    stage.Box("b", {1, 0, 0});
    stage.Box("a", {-1, 0, 0});
    stage.Box("far", {5, 0, 0});
    stage.Box("masked", {0, 1, 0}).Owner().SetLayer(6);
    stage.Box("zone", {0, -1, 0}).SetIsTrigger(true);
    auto names = [](const std::vector<Collider*>& colliders) {
        std::vector<std::string> out;
        for (Collider* c : colliders)
            out.push_back(c->Owner().Name());
        return out;
    };
    EXPECT_EQ((std::vector<std::string>{"b", "a"}), names(stage.physics.OverlapSphere({}, 1.0f, ~(1 << 6))));
    EXPECT_EQ((std::vector<std::string>{"b", "a", "masked", "zone"}),
              names(stage.physics.OverlapSphere({}, 1.0f, kAll, QueryTriggers::Collide)));
    EXPECT_TRUE(stage.physics.OverlapSphere({0, 0, 20}, 1.0f, kAll).empty());
}

TEST(QueryTest, SeesTheLastStepUntilTransformsAreSynced) {
    PhysicsStage stage;
    BoxCollider& box = stage.Box("crate", {0, 0, 0});
    // Only the Transform moves here. Queries keep using the pose that physics holds until
    // SyncTransforms pushes the new one, so the first raycast must stay ahead of that call.
    box.GetTransform().SetPosition({0, 0, 10});
    RaycastHit hit;
    EXPECT_TRUE(stage.physics.Raycast({0, 5, 0}, Vector3::Down(), 10, kAll, hit)) << "not pushed yet";
    stage.physics.SyncTransforms();
    EXPECT_FALSE(stage.physics.Raycast({0, 5, 0}, Vector3::Down(), 10, kAll, hit));
    EXPECT_TRUE(stage.physics.Raycast({0, 5, 10}, Vector3::Down(), 10, kAll, hit));
}

} // namespace
} // namespace engine::physics_test

namespace engine::physics_test {
namespace {

struct CloseCase {
    const char* name;
    float startAbove; // the ray starts this far above the box's top face, going down
    // Measured along the slanted ray, not straight down.
    float reach;      // and goes this far
    bool hits;
};

class RayNearASurfaceTest : public ::testing::TestWithParam<CloseCase> {};

// Rays that start or end close to a face find it exactly: particles and feet test short
// rays right at surfaces every frame.
TEST_P(RayNearASurfaceTest, FindsTheFaceExactly) {
    const CloseCase& c = GetParam();
    PhysicsStage stage;
    stage.Ground();
    RaycastHit hit;
    // The vector's length is sqrt(1.1), so down.y is about -0.95346. The table's end-of-ray rows
    // divide by that same number and must change along with this direction.
    const Vector3 down = Vector3{0.3f, -1.0f, 0.1f}.Normalized();
    const Vector3 start = Vector3{1.3f, c.startAbove, 2.7f};
    const bool found = stage.physics.Raycast(start, down, c.reach, kAll, hit);
    ASSERT_EQ(found, c.hits);
    // The row that starts 0.001 above the face only has to hit; point and distance are checked
    // from 0.01 upwards.
    if (found && c.startAbove > 0.005f) {
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f) << hit.point;
        // Height divided by the downward part of the direction gives the length along the ray: 0.5
        // / 0.95346 is about 0.5244.
        EXPECT_NEAR(hit.distance, c.startAbove / -down.y, 1e-4f);
    }
}

// From a height of 0.1 the face is about 0.10488 along the ray. One row reaches 0.00001 past it
// and must hit; the other ends 0.001 before it and must miss.
INSTANTIATE_TEST_SUITE_P(
    Rays, RayNearASurfaceTest,
    ::testing::Values(CloseCase{"FromHalfAUnit", 0.5f, 1.0f, true},
                      CloseCase{"FromACentimetre", 0.01f, 0.1f, true},
                      CloseCase{"FromAMillimetre", 0.001f, 0.1f, true},
                      CloseCase{"EndingJustBehindTheFace", 0.1f, 0.1f / 0.95346f + 1e-5f, true},
                      CloseCase{"EndingJustShort", 0.1f, 0.1f / 0.95346f - 1e-3f, false}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace engine::physics_test
