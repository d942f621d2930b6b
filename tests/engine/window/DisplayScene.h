/*
 * Gives the display tests a common scene, a window and a way to run frames. Build fills the world
 * with assets and objects, Open puts a window over that world, and Frames then runs input, game
 * and picture in turn. Frames needs an Open that succeeded, so a test returns at once when Open
 * gives false. A test that needs none of the scene's objects may leave out Build, but then the
 * pointers to them stay null.
 */
#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Window.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace engine::windowtest {

// Window tests need a display; without one (CI's plain run) they skip. The xvfb test runs
// them under a virtual display.
inline bool HaveDisplay() {
    // A variable that is set but empty counts as no display, hence the look at the first character
    // as well as the pointer.
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// This has to be a macro used directly in the test body, because GTEST_SKIP returns from the
// function it stands in. From a helper function it would leave only the helper, and the test would
// go on.
#define REQUIRE_DISPLAY()                                                                                    \
    do {                                                                                                     \
        if (!::engine::windowtest::HaveDisplay())                                                            \
            GTEST_SKIP() << "no display (DISPLAY is not set); the xvfb test runs this under a virtual one";  \
    } while (false)

// One point serves as both anchors and as the pivot, so the widget's own matching point hangs from
// that point of its parent. With {0.5, 1} and position {0, -20}, the middle of its top edge sits
// 20 units below the middle of the parent's top edge.
inline RectLayout& Layout(GameObject& o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& layout = o.AddComponent<RectLayout>();
    layout.anchorMin = layout.anchorMax = anchor;
    layout.pivot = anchor;
    layout.anchoredPosition = position;
    layout.sizeDelta = size;
    return layout;
}

// A world with the systems a window feeds and a small scene: a red box on a checkered
// ground under a camera and a sun, a dark panel with a white title at the top of the screen
// and a button with a label at the bottom.
struct DisplayScene {
    // The world must be declared first, since the systems below are added to it while the struct
    // is built. Members are destroyed in reverse order, so the window goes before the world it was
    // opened on.
    World world;
    Input& input = world.AddSystem(std::make_unique<Input>());
    UiSystem& ui = world.AddSystem(std::make_unique<UiSystem>());
    AudioSystem& audio = world.AddSystem(std::make_unique<AudioSystem>());
    AssetLibrary& assets = world.AddSystem(std::make_unique<AssetLibrary>());
    RenderSystem& render = world.AddSystem(std::make_unique<RenderSystem>());
    Platform& platform = world.AddSystem(std::make_unique<Platform>(&world.Log()));
    std::unique_ptr<Window> window;

    // Not owned here: these point to things kept by the asset library and the world, and are null
    // until Build sets them.
    Material* red = nullptr;
    Material* ground = nullptr;
    GameObject* camera = nullptr;
    GameObject* box = nullptr;
    GameObject* title = nullptr;
    GameObject* button = nullptr;
    Button* playButton = nullptr;

    // Tests count pixels near these colours in screenshots, so they must stay easy to tell apart
    // from each other and from the black label.
    static constexpr Color TitleColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color PanelColor{0.05f, 0.05f, 0.12f, 1.0f};
    static constexpr Color ButtonColor{0.95f, 0.70f, 0.10f, 1.0f};

    void Build() {
        std::string error;
        auto checker = std::make_unique<Texture>();
        checker->SetName("Checker");
        checker->pattern = TexturePattern::Checker;
        checker->color = {0.55f, 0.6f, 0.5f, 1};
        checker->color2 = {0.35f, 0.4f, 0.3f, 1};
        // The library takes ownership, and the returned pointer is what the material below refers
        // to, so the texture has to be added first.
        auto* texture = static_cast<Texture*>(assets.Add(Texture::AssetKind, std::move(checker), error));
        auto groundMaterial = std::make_unique<Material>();
        groundMaterial->SetName("Ground");
        groundMaterial->SetMainTexture(texture);
        ground = static_cast<Material*>(assets.Add(Material::AssetKind, std::move(groundMaterial), error));
        auto redMaterial = std::make_unique<Material>();
        redMaterial->SetName("Red");
        redMaterial->color = {0.9f, 0.1f, 0.1f, 1};
        red = static_cast<Material*>(assets.Add(Material::AssetKind, std::move(redMaterial), error));

        camera = &world.CreateObject("Main Camera");
        camera->SetTag(Camera::MainTag);
        camera->AddComponent<Camera>();
        // The camera looks at a point just under the box's centre, so the box lies near the middle
        // of the picture, where tests sample its colour.
        camera->GetTransform().SetPosition({0, 3, -7});
        camera->GetTransform().LookAt({0, 0.5f, 0});

        auto& sun = world.CreateObject("Sun");
        sun.AddComponent<Light>();
        sun.GetTransform().SetEulerAngles({50, 30, 0});

        auto& floor = world.CreateObject("Ground");
        auto& floorMesh = floor.AddComponent<MeshRenderer>();
        floorMesh.mesh = MeshPrimitive::Plane;
        floorMesh.size = {40, 1, 40};
        floorMesh.tiling = {10, 10};
        floorMesh.material = ground;

        box = &world.CreateObject("Box");
        // Half of the 1.5 edge, so the box rests on the ground at height 0. The ball (0.6 of 1.2)
        // and the pillar (1.0 of 2.0) are placed by the same rule.
        box->GetTransform().SetPosition({0, 0.75f, 0});
        box->GetTransform().SetEulerAngles({0, 30, 0});
        auto& boxMesh = box->AddComponent<MeshRenderer>();
        boxMesh.size = {1.5f, 1.5f, 1.5f};
        boxMesh.material = red;

        auto& ball = world.CreateObject("Ball");
        ball.GetTransform().SetPosition({2.2f, 0.6f, 0.5f});
        auto& ballMesh = ball.AddComponent<MeshRenderer>();
        ballMesh.mesh = MeshPrimitive::Sphere;
        ballMesh.size = {1.2f, 1.2f, 1.2f};
        auto& pillar = world.CreateObject("Pillar");
        pillar.GetTransform().SetPosition({-2.3f, 1.0f, 0.8f});
        auto& pillarMesh = pillar.AddComponent<MeshRenderer>();
        pillarMesh.mesh = MeshPrimitive::Capsule;
        pillarMesh.size = {0.8f, 2.0f, 0.8f};

        auto& panel = world.CreateObject("Panel");
        Layout(panel, {0.5f, 1.0f}, {0, -20}, {900, 160});
        panel.AddComponent<Image>().color = PanelColor;
        title = &world.CreateObject("Title", &panel);
        auto& titleLayout = title->AddComponent<RectLayout>();
        // Anchors at opposite corners with no extra size stretch the title over the whole panel.
        // Its rectangle therefore holds both the white text and the panel's colour, and tests look
        // for both in it.
        titleLayout.anchorMin = {0, 0};
        titleLayout.anchorMax = {1, 1};
        titleLayout.sizeDelta = {0, 0};
        auto& titleText = title->AddComponent<Text>();
        titleText.text = "IRONSHIFT";
        titleText.fontSize = 96;
        titleText.color = TitleColor;
        titleText.alignment = TextAlignment::Center;

        button = &world.CreateObject("Play");
        // On the 1920 by 1080 canvas the button covers x 750 to 1170 and y 60 to 190. The default
        // 640 by 360 window shows a third of that: about 250 to 390 and 20 to 63.
        Layout(*button, {0.5f, 0.0f}, {0, 60}, {420, 130});
        button->AddComponent<Image>().color = ButtonColor;
        playButton = &button->AddComponent<Button>();
        auto& label = world.CreateObject("Label", button);
        auto& labelLayout = label.AddComponent<RectLayout>();
        labelLayout.anchorMin = {0, 0};
        labelLayout.anchorMax = {1, 1};
        labelLayout.sizeDelta = {0, 0};
        auto& labelText = label.AddComponent<Text>();
        labelText.text = "PLAY";
        labelText.fontSize = 60;
        labelText.color = Color::Black();
        labelText.alignment = TextAlignment::Center;
    }

    // Opens the window; fails the test when a display is there but no window opens.
    bool Open(GraphicsApi api = GraphicsApi::Auto, int width = 640, int height = 360, int msaaSamples = -1) {
        WindowSettings settings;
        settings.title = "ironshift test";
        settings.width = width;
        settings.height = height;
        // With vsync on, Present could wait for the screen's refresh, which would only slow the
        // tests down.
        settings.vsync = false;
        settings.api = api;
        settings.renderer.msaaSamples = msaaSamples;
        std::string error;
        window = Window::Open(world, settings, error);
        // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is
        // recorded here and the caller has to stop on false.
        EXPECT_TRUE(window) << error;
        return window != nullptr;
    }

    // The order makes up one frame: events that were queued beforehand are taken in first, the
    // world then updates and draws with them, and Present shows the result. The step is fixed at
    // 1/60 second, so what a frame does is not tied to the speed of the machine.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            window->PumpEvents();
            world.Frame(1.0f / 60.0f);
            window->Present();
        }
    }
};

} // namespace engine::windowtest
