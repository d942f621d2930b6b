/*
 * Checks how a Camera maps points between world, viewport and screen, and which camera counts as
 * the main one. Projection expectations are worked out by hand from a 60 degree field of view and
 * a 16:9 aspect, the values a new Camera must start with here. The main camera tests change a
 * scene step by step and compare Camera::Main with the expected camera. With a RenderSystem in the
 * world they also compare it with Camera::FindMain, because the kept answer has to agree with a
 * search.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace engine {
namespace {

// Half the view's height at depth 1, about 0.577. Multiplied by a depth it gives the half-height
// there: about 5.77 at depth 10.
const float TanHalf60 = std::tan(30.0f * std::numbers::pi_v<float> / 180.0f);
constexpr float Aspect = 16.0f / 9.0f;

// Each line prints the whole vector, so a mismatch in one component shows the other two as well.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual;
}

// The expected viewport runs from (0,0) at the bottom left to (1,1) at the top right, with the
// depth in front of the camera as z. Points outside the view go beyond that range and are not
// clamped.
struct ProjectionCase {
    const char* name;
    Vector3 cameraPosition;
    Vector3 cameraEuler; // degrees
    Vector3 world;
    Vector3 viewport;
};

TEST(Camera, ProjectsWorldPointsOntoTheViewport) {
    const float edgeY = 10.0f * TanHalf60;
    const float edgeX = edgeY * Aspect;
    // Twice the half-width to the right gives 0.5 + 0.5 * 2 = 1.5. Behind the camera the division
    // by a negative depth flips the sign: half the half-width gives 0.5 - 0.25 = 0.25.
    const std::vector<ProjectionCase> cases = {
        {"straight ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"top edge", {0, 0, 0}, {0, 0, 0}, {0, edgeY, 10}, {0.5f, 1, 10}},
        {"bottom-left corner", {0, 0, 0}, {0, 0, 0}, {-edgeX, -edgeY, 10}, {0, 0, 10}},
        {"right of the view", {0, 0, 0}, {0, 0, 0}, {2 * edgeX, 0, 10}, {1.5f, 0.5f, 10}},
        {"behind: negative depth, mirrored",
         {0, 0, 0},
         {0, 0, 0},
         {edgeX / 2, edgeY / 2, -10},
         {0.25f, 0.25f, -10}},
        {"camera moved", {3, 2, -10}, {0, 0, 0}, {3, 2, 5}, {0.5f, 0.5f, 15}},
        {"camera turned to +X: +Z lies to its left",
         {0, 0, 0},
         {0, 90, 0},
         {10, 0, edgeX / 2},
         {0.25f, 0.5f, 10}},
        {"camera looking down", {0, 10, 0}, {90, 0, 0}, {0, 0, edgeY}, {0.5f, 1, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject& o = world.CreateObject("Camera");
        o.GetTransform().SetPosition(c.cameraPosition);
        o.GetTransform().SetEulerAngles(c.cameraEuler);
        const Camera& camera = o.AddComponent<Camera>();
        ExpectNear(camera.WorldToViewportPoint(c.world), c.viewport);
        // The way back is checked just for points in front of the camera.
        if (c.viewport.z > 0)
            ExpectNear(camera.ViewportToWorldPoint(c.viewport), c.world);
    }
}

TEST(Camera, FieldOfViewAndAspectShapeTheView) {
    World world;
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.fieldOfView = 90.0f; // half-height equals depth
    camera.aspect = 1.0f;
    // tan(45) is 1 and the aspect is 1, so at depth 5 the view reaches 5 up and 5 across, and this
    // point is its top-right corner.
    ExpectNear(camera.WorldToViewportPoint({5, 5, 5}), {1, 1, 5});
}

TEST(Camera, PointsInTheCameraPlaneStayFinite) {
    World world;
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    // The point sits at the camera itself, at depth 0, where a plain perspective divide would give
    // infinity or NaN.
    const Vector3 v = camera.WorldToViewportPoint({0, 0, 0});
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    EXPECT_EQ(v.z, 0.0f);
}

TEST(Camera, ScreenPointsUseTheRenderSystemsScreenOrTheHeadlessOne) {
    World world;
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    const Vector3 corner{TanHalf60 * Aspect * 10, TanHalf60 * 10, 10}; // top-right
    // Near 1920 neighbouring floats are about 0.00012 apart, more than the default tolerance of
    // 0.0001.
    constexpr float Pixel = 1e-3f;                                     // float precision at screen scale
    ExpectNear(camera.WorldToScreenPoint(corner), {1920, 1080, 10}, Pixel);
    // Added after the first conversion, so the camera must read the screen size at each call. Both
    // screens are 16:9, which keeps the same world point in the corner.
    world.AddSystem(std::make_unique<RenderSystem>(1280, 720));
    ExpectNear(camera.WorldToScreenPoint(corner), {1280, 720, 10}, Pixel);
    ExpectNear(camera.ScreenToWorldPoint({1280, 720, 10}), corner);
}

TEST(Camera, MainIsTheFirstUsableCameraTaggedMainCamera) {
    World world;
    EXPECT_EQ(Camera::Main(world), nullptr);
    GameObject& untagged = world.CreateObject("Minimap");
    untagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), nullptr);

    GameObject& hidden = world.CreateObject("CarCamera");
    hidden.SetTag("MainCamera");
    Camera& car = hidden.AddComponent<Camera>();
    hidden.SetActive(false);
    GameObject& disabledOne = world.CreateObject("Cutscene");
    disabledOne.SetTag("MainCamera");
    disabledOne.AddComponent<Camera>().SetEnabled(false);
    GameObject& robot = world.CreateObject("TpsCamera");
    robot.SetTag("MainCamera");
    Camera& tps = robot.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), &tps);

    // Its object was created before TpsCamera, so once active it comes first again.
    hidden.SetActive(true);
    EXPECT_EQ(Camera::Main(world), &car);
}

// Asks for the main camera as it becomes active, before the cameras below it are.
struct MainCameraWatcher : Component {
    static constexpr const char* TypeName = "MainCameraWatcher";
    Camera* seen = nullptr;
    void OnEnable() override { seen = Camera::Main(GetWorld()); }
};

// The kept answer must be the searched one after every kind of change to the scene.
TEST(Camera, MainKeptByTheRenderSystemFollowsEveryChange) {
    World world;
    world.AddSystem(std::make_unique<RenderSystem>());
    GameObject& rig = world.CreateObject("Rig");
    GameObject& first = world.CreateObject("First", &rig);
    first.SetTag(Camera::MainTag);
    Camera& a = first.AddComponent<Camera>();
    GameObject& second = world.CreateObject("Second");
    Camera& b = second.AddComponent<Camera>();
    Camera* c = nullptr;
    world.Frame(0.02f);

    // expected is a function because it is called after apply: the camera c doesn't exist until
    // its step has run.
    struct Step {
        const char* change;
        std::function<void()> apply;
        std::function<Camera*()> expected;
    };
    // The steps build on each other, so their order matters. Once the rig hangs under Second,
    // Second's own camera comes before the rig's, as a parent precedes its children.
    const std::vector<Step> steps = {
        {"the first tagged camera", [] {}, [&] { return &a; }},
        {"its parent deactivated", [&] { rig.SetActive(false); }, [] { return nullptr; }},
        {"another one tagged", [&] { second.SetTag(Camera::MainTag); }, [&] { return &b; }},
        {"the parent active again, earlier in the scene", [&] { rig.SetActive(true); }, [&] { return &a; }},
        {"the first disabled", [&] { a.SetEnabled(false); }, [&] { return &b; }},
        {"the first enabled", [&] { a.SetEnabled(true); }, [&] { return &a; }},
        {"the first's tag taken", [&] { first.SetTag("Untagged"); }, [&] { return &b; }},
        {"the first's tag back", [&] { first.SetTag(Camera::MainTag); }, [&] { return &a; }},
        {"the rig moved after the second", [&] { rig.SetParent(&second, true); }, [&] { return &b; }},
        {"the second's camera destroyed",
         [&] {
             world.Destroy(&b);
             world.Frame(0.02f);
         },
         [&] { return &a; }},
        {"a camera added to an earlier object", [&] { c = &second.AddComponent<Camera>(); }, [&] { return c; }},
        {"the earlier object destroyed",
         [&] {
             // The rig was moved under this object, so the first camera goes with it and none is
             // left.
             world.Destroy(&second);
             world.Frame(0.02f);
         },
         [] { return nullptr; }},
    };
    for (const Step& step : steps) {
        step.apply();
        EXPECT_EQ(Camera::Main(world), step.expected()) << step.change;
        // Asks once more with nothing changed, and compares with a fresh search.
        EXPECT_EQ(Camera::Main(world), Camera::FindMain(world)) << step.change;
    }

    // A component asking while its object activates sees the scene as it stands then; once
    // the camera below it is active too, the answer is that camera.
    GameObject& late = world.CreateObject("Late");
    late.SetActive(false);
    auto& watcher = late.AddComponent<MainCameraWatcher>();
    GameObject& below = world.CreateObject("Below", &late);
    below.SetTag(Camera::MainTag);
    Camera& d = below.AddComponent<Camera>();
    late.SetActive(true);
    EXPECT_EQ(watcher.seen, nullptr);
    // The null found in the middle of the activation must not be kept as the answer.
    EXPECT_EQ(Camera::Main(world), &d);

    // After unloading, a kept pointer would refer to a camera that is gone, so the answer must be
    // null.
    world.UnloadScene();
    EXPECT_EQ(Camera::Main(world), nullptr);
}

} // namespace
} // namespace engine
