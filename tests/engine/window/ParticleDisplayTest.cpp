// Particle systems drawn in a window: camera-facing sprites and stretched tracers where their
// particles are, in their colours, one draw call per system.
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/gl/OpenGlBackend.h"
#include "tests/engine/window/DisplayScene.h"
#include "tests/engine/window/PixelStats.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace engine::windowtest {
namespace {

// A still system whose sprites stay where they are born, over the ground behind the box.
ParticleSystem& StillSystem(DisplayScene& scene, const char* name, Vector3 at, Color colour, float size) {
    GameObject& object = scene.world.CreateObject(name);
    object.GetTransform().SetPosition(at);
    auto& system = object.AddComponent<ParticleSystem>();
    system.shape.type = ParticleShapeType::Point;
    system.playOnAwake = false;
    system.startSpeed = 0.0f;
    system.startLifetime = 100.0f;
    system.startSize = size;
    system.startColor = colour;
    system.simulationSpace = ParticleSimulationSpace::World;
    return system;
}

struct Probe {
    DisplayScene& scene;

    PixelBuffer Pixels() {
        PixelBuffer p;
        std::string error;
        EXPECT_TRUE(scene.render.Backend()->ReadPixels(p, error)) << error;
        return p;
    }
    // The colour on screen at a world point.
    Color At(const PixelBuffer& p, Vector3 world) {
        const Vector3 s = scene.camera->GetComponent<Camera>()->WorldToScreenPoint(world);
        const std::uint8_t* px = p.At(static_cast<int>(s.x), static_cast<int>(s.y));
        return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
    }
    const gl::OpenGlBackend::FrameStats& Stats() {
        return dynamic_cast<gl::OpenGlBackend&>(*scene.render.Backend()).LastFrame();
    }
};

void ExpectParticlesDrawn(GraphicsApi api, const char* shot) {
    DisplayScene scene;
    scene.world.AddSystem(std::make_unique<ParticleSimulation>());
    scene.Build();
    const Vector3 greenAt{-1.5f, 2.2f, 0.0f};
    const Vector3 tracerHead{2.5f, 2.2f, 0.0f};
    ParticleSystem& sprites = StillSystem(scene, "Sprites", greenAt, {0.1f, 1.0f, 0.1f, 1.0f}, 1.2f);
    ParticleSystem& tracers = StillSystem(scene, "Tracers", tracerHead, {1.0f, 0.2f, 1.0f, 1.0f}, 0.3f);
    tracers.renderMode = BillboardMode::Stretch;
    tracers.blend = BillboardBlend::Additive;
    tracers.startSpeed = 1e-3f; // barely moving, so the strip lies along +X as it flies
    tracers.lengthScale = 0.0f;
    tracers.speedScale = 2000.0f; // 2 units long
    tracers.GetTransform().LookAt(tracerHead + Vector3::Right());
    if (!scene.Open(api))
        return;
    if (api == GraphicsApi::Es) {
        EXPECT_NE(scene.window->Description().find("OpenGL ES"), std::string::npos)
            << scene.window->Description();
    }
    Probe probe{scene};
    scene.Frames(1);
    const PixelBuffer before = probe.Pixels();
    const Color sky = probe.At(before, greenAt);
    EXPECT_LT(sky.g, 0.95f) << "the sky there before any particle";
    const int callsBefore = probe.Stats().drawCalls;

    sprites.Emit(3);
    tracers.Emit(4);
    scene.Frames(1);
    const PixelBuffer after = probe.Pixels();
    std::string error;
    EXPECT_TRUE(scene.render.SaveScreenshot(std::filesystem::path(IRONSHIFT_TEST_OUTPUT_DIR) / shot, error))
        << error;
    const Color green = probe.At(after, greenAt);
    EXPECT_GT(green.g, 0.8f) << green;
    EXPECT_LT(green.r, 0.35f) << green;
    // The strip runs 2 units back from its head along +X: its middle glows, beyond its tail
    // and far off its line there is sky.
    const Color middle = probe.At(after, tracerHead - Vector3{1.0f, 0, 0});
    EXPECT_GT(middle.r, sky.r + 0.2f) << middle;
    EXPECT_GT(middle.b, 0.9f) << middle;
    const Color pastTail = probe.At(after, tracerHead - Vector3{2.6f, 0, 0});
    EXPECT_NEAR(pastTail.r, probe.At(before, tracerHead - Vector3{2.6f, 0, 0}).r, 0.05f);
    const Color offLine = probe.At(after, tracerHead + Vector3{-1.0f, 0.5f, 0});
    EXPECT_NEAR(offLine.r, probe.At(before, tracerHead + Vector3{-1.0f, 0.5f, 0}).r, 0.05f);
    EXPECT_EQ(probe.Stats().sprites, 7);
    EXPECT_EQ(probe.Stats().drawCalls, callsBefore + 2) << "one draw call per system, however many sprites";

    // Hidden systems and systems on layers the camera leaves out are not drawn.
    sprites.Owner().SetActive(false);
    tracers.Owner().SetLayer(9);
    scene.camera->GetComponent<Camera>()->cullingMask = ~(1 << 9);
    scene.Frames(1);
    EXPECT_EQ(probe.Stats().sprites, 0);
    EXPECT_NEAR(probe.At(probe.Pixels(), greenAt).g, sky.g, 0.05f);
}

TEST(DisplayWindow, ParticlesDrawWhereTheyAreInOneCallPerSystem) {
    REQUIRE_DISPLAY();
    ExpectParticlesDrawn(GraphicsApi::Auto, "particles.png");
}

TEST(DisplayWindow, ParticlesDrawTheSameWithOpenGlEs) {
    REQUIRE_DISPLAY();
    ExpectParticlesDrawn(GraphicsApi::Es, "particles-es.png");
}

TEST(DisplayWindow, SeeThroughSpritesBlendFarToNear) {
    REQUIRE_DISPLAY();
    DisplayScene scene;
    scene.world.AddSystem(std::make_unique<ParticleSimulation>());
    scene.Build();
    // Two half-covering sprites on the line of sight: the nearer one's colour must dominate,
    // whichever was born first.
    const Vector3 eye = scene.camera->GetTransform().Position();
    const Vector3 towards = (Vector3{0, 2.2f, 0} - eye).Normalized();
    ParticleSystem& system = StillSystem(scene, "Pair", eye + towards * 4.0f, {1, 0, 0, 0.6f}, 1.0f);
    if (!scene.Open())
        return;
    system.Emit(1); // red, near
    system.GetTransform().SetPosition(eye + towards * 6.0f);
    system.startColor = {0, 0, 1, 0.6f};
    system.startSize = 1.5f;
    system.Emit(1); // blue, far, born second
    scene.Frames(1);
    Probe probe{scene};
    const Color c = probe.At(probe.Pixels(), eye + towards * 4.0f);
    EXPECT_GT(c.r, c.b) << "the near red lies over the far blue: " << c;
}

} // namespace
} // namespace engine::windowtest
