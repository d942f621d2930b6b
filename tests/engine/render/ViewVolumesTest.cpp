#include "engine/render/ViewVolumes.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A camera at the origin looking along +Z (60° high, a 16:9 screen: about 46° to each side).
struct Views : ::testing::Test {
    World world;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
    void SetUp() override {
        render = &world.AddSystem(std::make_unique<RenderSystem>(1600, 900));
        camera = &world.CreateObject("Camera").AddComponent<Camera>();
        camera->farClipPlane = 100.0f;
    }
    bool Sees(Vector3 centre, float radius) {
        ViewVolumes views;
        views.Gather(world);
        return views.Sees(centre, radius);
    }
};

TEST_F(Views, ASphereIsSeenWhenItTouchesAView) {
    struct Case {
        Vector3 centre;
        float radius;
        bool seen;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 10}, 1, true, "ahead"},
        {{0, 0, -10}, 1, false, "behind"},
        {{0, 0, -1}, 1.5f, true, "behind but reaching past the near plane"},
        {{15, 0, 10}, 1, false, "beyond the right edge"},
        {{11, 0, 10}, 1, true, "straddling the right edge"},
        {{0, 8, 10}, 1, false, "above the top edge (the view is narrower up than across)"},
        {{0, 0, 105}, 4, false, "past the far plane"},
        {{0, 0, 103}, 4, true, "reaching back over the far plane"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sees(c.centre, c.radius), c.seen) << c.what;
}

TEST_F(Views, EveryEnabledCameraCountsWithItsShakeAndItsPicturesShape) {
    EXPECT_FALSE(Sees({15, 0, 10}, 1));
    camera->shake = {6, 0, 0}; // drawn from six units to the right
    EXPECT_TRUE(Sees({15, 0, 10}, 1));
    camera->shake = {};
    // A second camera drawing into a wide picture sees further to the side.
    RenderTexture wide;
    wide.width = 400;
    wide.height = 100;
    auto& second = world.CreateObject("Second").AddComponent<Camera>();
    second.targetTexture = &wide;
    EXPECT_TRUE(Sees({20, 0, 10}, 1));
    second.SetEnabled(false);
    EXPECT_FALSE(Sees({20, 0, 10}, 1));
    second.SetEnabled(true);
    second.Owner().SetActive(false);
    EXPECT_FALSE(Sees({20, 0, 10}, 1));
    camera->SetEnabled(false);
    EXPECT_FALSE(Sees({0, 0, 10}, 1)) << "no camera shows anything";
}

TEST_F(Views, AShadowThatFallsIntoViewCounts) {
    // Above the top edge: a sun high behind the camera throws its shadow ahead and down, into
    // the view; one in front of it throws it back, out of the view.
    const Vector3 above{0, 8, 10};
    EXPECT_FALSE(Sees(above, 1));
    auto& sun = world.CreateObject("Sun").AddComponent<Light>();
    sun.GetTransform().SetRotation(Quaternion::Euler(30, 180, 0));
    EXPECT_FALSE(Sees(above, 1)) << "thrown towards the camera, over its head";
    sun.GetTransform().SetRotation(Quaternion::Euler(30, 0, 0));
    EXPECT_TRUE(Sees(above, 1));
    sun.shadows = false;
    EXPECT_FALSE(Sees(above, 1)) << "a light without shadows throws none";
}

TEST(ViewVolumesWithoutDrawing, EverythingCountsAsSeen) {
    World world;
    ViewVolumes views;
    views.Gather(world);
    EXPECT_FALSE(views.Known());
    EXPECT_TRUE(views.Sees({0, 0, -1000}, 1));
}

} // namespace
} // namespace engine
