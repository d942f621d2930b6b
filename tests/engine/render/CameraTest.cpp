#include "engine/render/Camera.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace engine {
namespace {

const float TanHalf60 = std::tan(30.0f * std::numbers::pi_v<float> / 180.0f);
constexpr float Aspect = 16.0f / 9.0f;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual;
}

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
        if (c.viewport.z > 0)
            ExpectNear(camera.ViewportToWorldPoint(c.viewport), c.world);
    }
}

TEST(Camera, FieldOfViewAndAspectShapeTheView) {
    World world;
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.fieldOfView = 90.0f; // half-height equals depth
    camera.aspect = 1.0f;
    ExpectNear(camera.WorldToViewportPoint({5, 5, 5}), {1, 1, 5});
}

TEST(Camera, PointsInTheCameraPlaneStayFinite) {
    World world;
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    const Vector3 v = camera.WorldToViewportPoint({0, 0, 0});
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    EXPECT_EQ(v.z, 0.0f);
}

TEST(Camera, ScreenPointsUseTheRenderSystemsScreenOrTheHeadlessOne) {
    World world;
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    const Vector3 corner{TanHalf60 * Aspect * 10, TanHalf60 * 10, 10}; // top-right
    constexpr float Pixel = 1e-3f;                                     // float precision at screen scale
    ExpectNear(camera.WorldToScreenPoint(corner), {1920, 1080, 10}, Pixel);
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

    hidden.SetActive(true);
    EXPECT_EQ(Camera::Main(world), &car);
}

} // namespace
} // namespace engine
