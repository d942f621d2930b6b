/*
 * Covers the colliders and how scene data reaches them: Load adds a component by its type name and
 * sets its fields through the reflected FieldInfo setters. A malformed value comes back as an
 * error text, while a value out of range is logged and leaves the old one in place. The other
 * tests change shapes, scales, bodies and active states, then ask InWorld, AttachedRigidbody or a
 * raycast what the physics world holds. Most of these checks run without a step in between, so
 * changes have to take effect at once.
 */
#include "engine/physics/PhysicsTypes.h"
#include "tests/engine/physics/PhysicsStage.h"

#include <gtest/gtest.h>

namespace engine::physics_test {
namespace {

constexpr int kAll = PhysicsSystem::AllLayers;

// The fields set here are plain values, so nothing needs to be resolved. A field that did refer to
// an object would get this error, which Load turns into an exception.
struct NoRefs : RefResolver {
    GameObject* ResolveObject(const Json&, std::string& error) override {
        error = "no objects here";
        return nullptr;
    }
};

// Sets fields as a scene file would, through the registered type.
Component& Load(World& world, GameObject& object, const char* type, const Json& fields) {
    // The lookup goes through this world's own registry, so RegisterPhysicsTypes must have run on
    // it before.
    const TypeInfo* info = world.Types().Find(type);
    if (!info)
        throw std::logic_error(std::string("no type ") + type);
    // The component joins its object before its fields are set, so each setter works on a live
    // component and must bear half-filled states, such as a mesh with only one of its two lists.
    Component& component = object.AddComponent(*info);
    NoRefs refs;
    for (const auto& [key, value] : fields.items()) {
        const FieldInfo* field = info->FindField(key);
        if (!field)
            throw std::logic_error(std::string(type) + " has no field " + key);
        // An empty text means the value was well-formed, not that it was accepted: a mass of -2
        // also returns an empty text and shows up in the log alone.
        const std::string error = field->set(&component, value, refs);
        if (!error.empty())
            throw std::logic_error(key + ": " + error);
    }
    return component;
}

TEST(PhysicsTypesTest, SceneFilesSetEveryComponentByName) {
    PhysicsStage stage;
    RegisterPhysicsTypes(stage.world);
    GameObject& object = stage.Object("crate", {0, 5, 0});
    // A cast to a reference throws std::bad_cast if the name was registered for another class, so
    // a mix-up ends the test here.
    auto& box =
        dynamic_cast<BoxCollider&>(Load(stage.world, object, "BoxCollider",
                                        {{"size", {2, 1, 3}}, {"center", {0, 1, 0}}, {"isTrigger", true}}));
    auto& body = dynamic_cast<Rigidbody&>(Load(stage.world, object, "Rigidbody",
                                               {{"mass", 3},
                                                {"drag", 0.5},
                                                {"useGravity", false},
                                                {"isKinematic", true},
                                                {"freezeRotation", true}}));
    auto& sphere =
        dynamic_cast<SphereCollider&>(Load(stage.world, stage.Object("ball", {}), "SphereCollider",
                                           {{"radius", 2}, {"center", {1, 0, 0}}, {"enabled", false}}));
    auto& capsule =
        dynamic_cast<CapsuleCollider&>(Load(stage.world, stage.Object("pill", {}), "CapsuleCollider",
                                            {{"radius", 0.3}, {"height", 1.8}, {"direction", 2}}));
    auto& mesh = dynamic_cast<MeshCollider&>(
        Load(stage.world, stage.Object("floor", {}), "MeshCollider",
             {{"triangles", {0, 1, 2}}, {"vertices", {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}}}));

    EXPECT_EQ((Vector3{2, 1, 3}), box.Size());
    EXPECT_EQ((Vector3{0, 1, 0}), box.Center());
    EXPECT_TRUE(box.IsTrigger());
    // The box was added before the Rigidbody and still has to find it.
    EXPECT_EQ(&body, box.AttachedRigidbody());
    EXPECT_EQ(3.0f, body.Mass());
    EXPECT_EQ(0.5f, body.Drag());
    EXPECT_FALSE(body.UseGravity());
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_TRUE(body.FreezeRotation());
    EXPECT_EQ(2.0f, sphere.Radius());
    EXPECT_FALSE(sphere.Enabled());
    EXPECT_FALSE(sphere.InWorld());
    EXPECT_EQ(2, capsule.Direction());
    EXPECT_FLOAT_EQ(1.8f, capsule.Height());
    EXPECT_TRUE(mesh.InWorld()) << "the lists may come in either order";
    // The box, the capsule and the mesh count; the sphere was loaded with enabled set to false and
    // stays out.
    EXPECT_EQ(3, stage.physics.ColliderCount());
    EXPECT_EQ(1, stage.physics.BodyCount());
}

// A component type, one of its fields, a value it must refuse, and a part of the message that the
// log must then contain.
struct RefusalCase {
    const char* type;
    const char* field;
    Json value;
    const char* message;
};

class RefusedValueTest : public ::testing::TestWithParam<RefusalCase> {};

// The value is read back through the same FieldInfo that set it, so one body of code serves fields
// of any type.
TEST_P(RefusedValueTest, IsLoggedByFieldAndObjectAndLeavesTheValue) {
    const RefusalCase& c = GetParam();
    PhysicsStage stage;
    RegisterPhysicsTypes(stage.world);
    GameObject& object = stage.Object("thing", {});
    // With no fields given, Load just adds the component, and the values compared below are its
    // defaults.
    Component& component = Load(stage.world, object, c.type, Json::object());
    const FieldInfo* field = component.Type().FindField(c.field);
    ASSERT_NE(nullptr, field);
    const Json before = field->get(&component);
    NoRefs refs;
    EXPECT_EQ("", field->set(&component, c.value, refs)) << "the value is well-formed, only out of range";
    EXPECT_TRUE(stage.world.Log().Contains(c.message)) << "log lacks: " << c.message;
    EXPECT_EQ(before, field->get(&component));
}

// Mass must be above zero, so 0 is a case of its own beside -2. One negative side is enough to
// refuse a whole box size. Direction 2 is accepted by the scene test above, which makes 3 the
// first value past the axes.
INSTANTIATE_TEST_SUITE_P(
    Fields, RefusedValueTest,
    ::testing::Values(
        RefusalCase{"Rigidbody", "mass", 0, "Rigidbody.mass on 'thing' refused"},
        RefusalCase{"Rigidbody", "mass", -2, "Rigidbody.mass on 'thing' refused"},
        RefusalCase{"Rigidbody", "drag", -1, "Rigidbody.drag on 'thing' refused"},
        RefusalCase{"Rigidbody", "angularDrag", -1, "Rigidbody.angularDrag on 'thing' refused"},
        RefusalCase{"BoxCollider", "size", {1, -1, 1}, "BoxCollider.size on 'thing' refused"},
        RefusalCase{"SphereCollider", "radius", -0.5, "SphereCollider.radius on 'thing' refused"},
        RefusalCase{"CapsuleCollider", "height", -1, "CapsuleCollider.height on 'thing' refused"},
        RefusalCase{"CapsuleCollider", "direction", 3,
                    "CapsuleCollider.direction on 'thing' refused: 3 is not an axis"}));

TEST(MeshColliderTest, BadTrianglesKeepItOutWithAMessageUntilFixed) {
    PhysicsStage stage;
    auto& mesh = stage.Object("terrain", {}).AddComponent<MeshCollider>();
    EXPECT_FALSE(mesh.InWorld());
    EXPECT_TRUE(stage.world.Log().Contains(
        "MeshCollider on 'terrain' is left out of the physics world: it has no triangles"));
    // Four vertices allow the indices 0 to 3, so the 7 in third place is the fault the message
    // must name as triangles[2].
    mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {0, 1, 7});
    EXPECT_FALSE(mesh.InWorld());
    EXPECT_TRUE(stage.world.Log().Contains("triangles[2] = 7 is out of range (4 vertices)"));
    // The four vertices stay from the call before; only the index list is replaced, and its length
    // is checked as well.
    mesh.SetTriangles({0, 1, 2, 1});
    EXPECT_TRUE(stage.world.Log().Contains("triangles holds 4 indices, not a multiple of 3"));
    // Two triangles with every index in range. The setter checks the mesh again, so it enters the
    // world without being added anew.
    mesh.SetTriangles({0, 1, 2, 1, 3, 2});
    EXPECT_TRUE(mesh.InWorld());
}

TEST(MeshColliderTest, RefusesToMoveWithABody) {
    PhysicsStage stage;
    GameObject& object = stage.Object("boulder", {});
    object.AddComponent<Rigidbody>();
    auto& mesh = object.AddComponent<MeshCollider>();
    // The triangle itself is valid, which leaves the Rigidbody on the same object as the reason
    // for keeping the mesh out.
    mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    EXPECT_FALSE(mesh.InWorld());
    EXPECT_TRUE(stage.world.Log().Contains("meshes are for static geometry only"));
}

TEST(MeshColliderTest, CarriesABodyLikeAnyGround) {
    PhysicsStage stage;
    auto& mesh = stage.Object("terrain", {}).AddComponent<MeshCollider>();
    // Two triangles form a flat square of 10 by 10 at height 0, so the crate, 1 unit high, comes
    // to rest with its centre at 0.5.
    mesh.SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
    Rigidbody& crate = stage.Crate("crate", {1, 1, 1}, true);
    stage.Steps(100);
    EXPECT_NEAR(0.5f, crate.GetTransform().Position().y, 0.05f);
}

TEST(ColliderTest, WithoutAPhysicsSystemSaysItDoesNothing) {
    // A bare World rather than a PhysicsStage, so no physics system exists. Adding the components
    // must still work and leave one message for each.
    World world;
    GameObject& object = world.CreateObject("crate");
    auto& box = object.AddComponent<BoxCollider>();
    object.AddComponent<Rigidbody>();
    EXPECT_FALSE(box.InWorld());
    EXPECT_TRUE(
        world.Log().Contains("BoxCollider on 'crate' has no effect: the world has no physics system"));
    EXPECT_TRUE(world.Log().Contains("Rigidbody on 'crate' has no effect: the world has no physics system"));
}

TEST(ColliderTest, SizeAndScaleShapeWhatRaysHit) {
    PhysicsStage stage;
    BoxCollider& box = stage.Box("crate", {0, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(stage.physics.Raycast({0, 5, 0}, Vector3::Down(), 10, kAll, hit));
    EXPECT_NEAR(0.5f, hit.point.y, 1e-3f);
    // The next ray follows without a step, so the setter has to update the shape in the physics
    // world at once. The top moves from 1 / 2 = 0.5 to 4 / 2 = 2.
    box.SetSize({1, 4, 1});
    ASSERT_TRUE(stage.physics.Raycast({0, 5, 0}, Vector3::Down(), 10, kAll, hit));
    EXPECT_NEAR(2.0f, hit.point.y, 1e-3f);
    // The centre shifts the shape inside its object: 1 + 4 / 2 = 3, while the Transform stays at
    // 0.
    box.SetCenter({0, 1, 0});
    ASSERT_TRUE(stage.physics.Raycast({0, 5, 0}, Vector3::Down(), 10, kAll, hit));
    EXPECT_NEAR(3.0f, hit.point.y, 1e-3f);

    GameObject& big = stage.Object("big", {10, 0, 0});
    // Set before the collider is added, so the shape must take up the scale as it is made: a
    // radius of 0.5 times 3 puts the top at 1.5.
    big.GetTransform().SetLocalScale({3, 3, 3});
    big.AddComponent<SphereCollider>();
    ASSERT_TRUE(stage.physics.Raycast({10, 5, 0}, Vector3::Down(), 10, kAll, hit));
    EXPECT_NEAR(1.5f, hit.point.y, 1e-3f);
}

TEST(ColliderTest, JoinsItsBodyWhicheverComesFirstAndTurnsStaticWhenTheBodyGoes) {
    PhysicsStage stage;
    GameObject& cart = stage.Object("cart", {});
    auto& before = cart.AddComponent<BoxCollider>();
    EXPECT_EQ(nullptr, before.AttachedRigidbody());
    auto& body = cart.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    // The wheel has no body of its own and is a child of the cart, so its collider joins the body
    // found on the parent.
    auto& after = stage.Object("wheel", {2, 0, 0}, &cart).AddComponent<SphereCollider>();
    EXPECT_EQ(&body, before.AttachedRigidbody());
    EXPECT_EQ(&body, after.AttachedRigidbody());
    EXPECT_EQ(1, stage.physics.BodyCount());

    // Destroys the component alone; cart and wheel stay. Both colliders must let go of the body at
    // once, as the checks below run before any step, and remain in the world as static shapes.
    stage.world.Destroy(&body);
    EXPECT_EQ(nullptr, before.AttachedRigidbody());
    EXPECT_EQ(nullptr, after.AttachedRigidbody());
    EXPECT_TRUE(before.InWorld());
    EXPECT_TRUE(after.InWorld());
    EXPECT_EQ(0, stage.physics.BodyCount());
    RaycastHit hit;
    EXPECT_TRUE(stage.physics.Raycast({2, 5, 0}, Vector3::Down(), 10, kAll, hit));
    // A step after the removal must neither drop a collider nor enter one twice.
    stage.Steps(1);
    EXPECT_EQ(2, stage.physics.ColliderCount());
}

TEST(ColliderTest, DeactivatedObjectsLeaveTheWorldAndComeBack) {
    PhysicsStage stage;
    BoxCollider& box = stage.Box("door", {0, 0, 5});
    RaycastHit hit;
    box.Owner().SetActive(false);
    // The ray runs from the origin along +z, where the door stands at 5. It must miss as soon as
    // the object is inactive, with no step needed.
    EXPECT_FALSE(stage.physics.Raycast({}, Vector3::Forward(), 10, kAll, hit));
    box.Owner().SetActive(true);
    EXPECT_TRUE(stage.physics.Raycast({}, Vector3::Forward(), 10, kAll, hit));
}

} // namespace
} // namespace engine::physics_test
