/*
 * Runs the engine in a real window and judges it by the pixels it draws and by how it answers SDL
 * events. Tests set up a DisplayScene, open its window, change something, run a frame so that the
 * change takes effect, and then read pixels or state. Pixels come either straight from the render
 * backend or through a saved screenshot. Input is faked by pushing events into SDL's queue, which
 * the next PumpEvents, alone or inside Frames, picks up. Colour checks mostly use ratios and
 * shares, because light and smoothing shift the exact values.
 */
#include "engine/render/PngFile.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gl/OpenGlBackend.h"
#include "engine/ui/UiCanvas.h"
#include "tests/engine/window/DisplayScene.h"
#include "tests/engine/window/PixelStats.h"

#include <SDL.h>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>

namespace engine::windowtest {
namespace {

std::filesystem::path OutputDir() {
    return IRONSHIFT_TEST_OUTPUT_DIR;
}

// The widget's rectangle in screen pixels of `scene`'s window.
struct PixelRect {
    // The lower-left corner comes first, with y counted upward, so y0 is the bottom edge.
    // Fractions of a pixel are cut off.
    int x0, y0, x1, y1;
};
PixelRect ScreenRectOf(DisplayScene& scene, GameObject& widget) {
    const Vector2 size = scene.window->DrawableSize();
    // The canvas is made for the window's present size, and its root is passed on because
    // CanvasRect without one assumes the 1920 by 1080 reference. On a wider screen that would
    // misplace widgets anchored to the sides.
    const UiCanvas canvas = UiCanvas::ForScreen(size.x, size.y);
    const UiRect r = widget.GetComponent<RectLayout>()->CanvasRect(canvas.Root());
    const Vector2 min = canvas.ToScreen(r.min), max = canvas.ToScreen(r.Max());
    return {static_cast<int>(min.x), static_cast<int>(min.y), static_cast<int>(max.x),
            static_cast<int>(max.y)};
}

// The picture goes out to a PNG and is read back, so the checks see what a saved screenshot really
// holds. The image also stays in the output directory, to be looked at after a failure.
PixelBuffer Shot(DisplayScene& scene, const std::string& name) {
    std::string error;
    const auto file = OutputDir() / name;
    EXPECT_TRUE(scene.render.SaveScreenshot(file, error)) << error;
    PixelBuffer pixels;
    EXPECT_TRUE(ReadPng(file, pixels, error)) << error;
    return pixels;
}

// Needs a built scene and at least one drawn frame. Positions are worked out from the live camera
// and layouts, so the same checks serve other window sizes.
void ExpectSceneDrawn(DisplayScene& scene, const PixelBuffer& shot) {
    // Later coordinates would mean nothing in a picture of another size, so this check ends the
    // function when it fails.
    ASSERT_EQ(shot.width, static_cast<int>(scene.window->DrawableSize().x));
    const RegionStats all = Whole(shot);
    EXPECT_GT(all.distinctColours, 100) << "a lit, textured scene has many shades, not a blank screen";

    // The box: around its projected centre, mostly red.
    const Vector3 centre =
        scene.camera->GetComponent<Camera>()->WorldToScreenPoint(scene.box->GetTransform().Position());
    // The projected point is used as a pixel position without a flip, as both count y from the
    // bottom.
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    const RegionStats box = Stats(shot, cx - 6, cy - 6, cx + 6, cy + 6);
    const std::uint8_t* middle = shot.At(cx, cy);
    // The light changes how bright the red is, so only the balance is checked: a material of 0.9
    // red and 0.1 green keeps red at more than twice green.
    EXPECT_GT(middle[0], 2 * middle[1])
        << "box centre is red: " << int(middle[0]) << "," << int(middle[1]) << "," << int(middle[2]);
    EXPECT_GT(box.pixels, 0);

    // The title: white glyphs on the dark panel, so both colours show in its rectangle.
    const PixelRect t = ScreenRectOf(scene, *scene.title);
    const RegionStats title = Stats(shot, t.x0, t.y0, t.x1, t.y1, DisplayScene::TitleColor);
    const RegionStats panel = Stats(shot, t.x0, t.y0, t.x1, t.y1, DisplayScene::PanelColor, 12);
    // The limits are loose on purpose: over a fiftieth of the area in the text's colour and over a
    // third in the panel's leave room for the shape of the font and its smoothed edges.
    EXPECT_GT(title.near, title.pixels / 50) << "the title text is drawn";
    EXPECT_GT(panel.near, title.pixels / 3) << "the panel shows around the text";

    // The button: its colour with a dark label in the middle.
    const PixelRect b = ScreenRectOf(scene, *scene.button);
    const RegionStats button = Stats(shot, b.x0, b.y0, b.x1, b.y1, DisplayScene::ButtonColor);
    // The label is stretched over the button, so both colours are counted in one rectangle.
    const RegionStats label = Stats(shot, b.x0, b.y0, b.x1, b.y1, Color::Black(), 60);
    EXPECT_GT(button.near, button.pixels / 2);
    EXPECT_GT(label.near, button.pixels / 50) << "the label text is drawn";
}

TEST(DisplayWindow, DrawsABoxATextAndAButton) {
    REQUIRE_DISPLAY();
    DisplayScene scene;
    scene.Build();
    if (!scene.Open())
        return;
    scene.Frames(3);
    ExpectSceneDrawn(scene, Shot(scene, "scene.png"));
}

TEST(DisplayWindow, DrawsTheSameWithOpenGlEs) {
    REQUIRE_DISPLAY();
    DisplayScene scene;
    scene.Build();
    if (!scene.Open(GraphicsApi::Es))
        return;
    // Without this check a window that came up with desktop OpenGL would pass the drawing checks
    // and tell nothing about ES.
    EXPECT_NE(scene.window->Description().find("OpenGL ES"), std::string::npos)
        << scene.window->Description();
    scene.Frames(3);
    ExpectSceneDrawn(scene, Shot(scene, "scene-es.png"));
}

TEST(DisplayWindow, DrawsWithSmoothEdgesWhenAsked) {
    REQUIRE_DISPLAY();
    DisplayScene scene;
    scene.Build();
    // Four samples per pixel may soften the edges, but every check on the scene has to hold as
    // before.
    if (!scene.Open(GraphicsApi::Auto, 640, 360, 4))
        return;
    scene.Frames(2);
    ExpectSceneDrawn(scene, Shot(scene, "scene-msaa.png"));
}

TEST(DisplayWindow, KeepsWidgetsAtTheEdgesOfAWideScreen) {
    REQUIRE_DISPLAY();
    DisplayScene scene;
    scene.Build();
    auto& corner = scene.world.CreateObject("Corner");
    Layout(corner, {1, 1}, {-10, -10}, {100, 100}).pivot = {1, 1};
    corner.AddComponent<Image>().color = Color::Green();
    // The canvas keeps its height of 1080 and grows sideways, so the scale is 360/1080, the same
    // as in the narrower window.
    if (!scene.Open(GraphicsApi::Auto, 840, 360)) // 21:9
        return;
    scene.Frames(2);
    const PixelBuffer shot = Shot(scene, "wide.png");
    // 100 reference pixels at 360/1080 scale, 10 in from the top-right corner.
    const RegionStats green =
        Stats(shot, 840 - 3 - 33 + 2, 360 - 3 - 33 + 2, 840 - 3 - 2, 360 - 3 - 2, Color::Green());
    // The square covers about x 803 to 837 and y 323 to 357. The region tested, 806 to 835 and 326
    // to 355, leaves out the blended rim, so every pixel in it must be green.
    EXPECT_EQ(green.near, green.pixels) << "the square keeps its shape in the top-right corner";
    ExpectSceneDrawn(scene, shot);
}

TEST(DisplayWindow, CamerasDrawInDepthOrderAndInactiveOnesDoNot) {
    REQUIRE_DISPLAY();
    DisplayScene scene;
    // Each camera fills the screen with its own colour, so the middle pixel tells which one drew
    // last. Build is not called, as its camera would join in.
    auto makeCamera = [&](const char* name, Color background, float depth) -> GameObject& {
        auto& o = scene.world.CreateObject(name);
        auto& c = o.AddComponent<Camera>();
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = background;
        c.depth = depth;
        return o;
    };
    GameObject& redView = makeCamera("Red", {1, 0, 0, 1}, 0);
    GameObject& blueView = makeCamera("Blue", {0, 0, 1, 1}, 1);
    if (!scene.Open())
        return;
    // A frame is run before reading, so each call shows the changes made just before it. Bytes 0
    // and 255 become exactly 0 and 1, which lets pure colours be compared for equality.
    auto centre = [&] {
        scene.Frames(1);
        PixelBuffer p;
        std::string error;
        EXPECT_TRUE(scene.render.Backend()->ReadPixels(p, error)) << error;
        const std::uint8_t* px = p.At(p.width / 2, p.height / 2);
        return Color{px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
    };
    EXPECT_EQ(centre(), (Color{0, 0, 1, 1})) << "the deeper camera draws last";
    blueView.SetActive(false);
    EXPECT_EQ(centre(), (Color{1, 0, 0, 1})) << "a camera on an inactive object does not draw";
    blueView.SetActive(true);
    // Red at depth 2 now comes after blue at 1, so the order follows the depth of the moment and
    // not the order of creation.
    redView.GetComponent<Camera>()->depth = 2;
    EXPECT_EQ(centre(), (Color{1, 0, 0, 1}));
    // The two cameras are switched off in different ways, one by its component and one by its
    // object, and both ways must count.
    redView.GetComponent<Camera>()->SetEnabled(false);
    blueView.SetActive(false);
    EXPECT_EQ(centre(), (Color{0, 0, 0, 1})) << "no camera: black";
}

TEST(DisplayWindow, HiddenObjectsAreNotDrawn) {
    REQUIRE_DISPLAY();
    DisplayScene scene;
    scene.Build();
    if (!scene.Open())
        return;
    scene.Frames(1);
    // Worked out once, since neither the camera nor the box moves and the same pixel has to be
    // compared in each state.
    const Vector3 c =
        scene.camera->GetComponent<Camera>()->WorldToScreenPoint(scene.box->GetTransform().Position());
    // With the box hidden, this pixel shows the ground behind it. Both ground colours have less
    // red than green, so they fail the test for red.
    auto redAtBox = [&] {
        PixelBuffer p;
        std::string error;
        EXPECT_TRUE(scene.render.Backend()->ReadPixels(p, error)) << error;
        const std::uint8_t* px = p.At(static_cast<int>(c.x), static_cast<int>(c.y));
        return px[0] > 2 * px[1];
    };
    EXPECT_TRUE(redAtBox());
    scene.box->SetActive(false);
    scene.Frames(1);
    EXPECT_FALSE(redAtBox());
    // The object is switched on again so that the last check depends on the renderer alone.
    scene.box->SetActive(true);
    scene.box->GetComponent<MeshRenderer>()->SetEnabled(false);
    scene.Frames(1);
    EXPECT_FALSE(redAtBox());
}

TEST(DisplayWindow, MaterialAndTextureChangesShowOnEveryUser) {
    REQUIRE_DISPLAY();
    DisplayScene scene;
    scene.Build();
    auto& twin = scene.world.CreateObject("Twin");
    twin.GetTransform().SetPosition({0, 0.75f, 3});
    auto& twinMesh = twin.AddComponent<MeshRenderer>();
    // Both objects point to the same material, so one change to it has to reach both.
    twinMesh.material = scene.red;
    if (!scene.Open())
        return;
    auto* camera = scene.camera->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    // This reads the last finished frame and draws nothing itself, so a caller must run a frame
    // after a change. The channels are returned as int because a byte would be printed as a
    // character in the failure messages.
    auto colourAt = [&](const GameObject& o) {
        const Vector3 c = camera->WorldToScreenPoint(o.GetTransform().Position());
        PixelBuffer p;
        std::string error;
        EXPECT_TRUE(scene.render.Backend()->ReadPixels(p, error)) << error;
        const std::uint8_t* px = p.At(static_cast<int>(c.x), static_cast<int>(c.y));
        return std::array<int, 3>{px[0], px[1], px[2]};
    };
    scene.Frames(1);
    // The frame before this line matters: the material has already been drawn in red, so a colour
    // kept from that first drawing would show up here.
    scene.red->color = {0.1f, 0.2f, 0.9f, 1};
    scene.Frames(1);
    for (const GameObject* o :
         {static_cast<const GameObject*>(scene.box), static_cast<const GameObject*>(&twin)}) {
        const auto c = colourAt(*o);
        EXPECT_GT(c[2], 2 * c[0]) << o->Name() << " is blue now";
    }
    // A material takes another texture (a robot's skin), and a texture changes its recipe.
    std::string error;
    auto stripes = std::make_unique<Texture>();
    stripes->SetName("Yellow");
    stripes->color = {1, 1, 0, 1};
    auto* yellow = static_cast<Texture*>(scene.assets.Add(Texture::AssetKind, std::move(stripes), error));
    // White takes away the blue set above, so that the colour seen next is the texture's.
    scene.red->color = Color::White();
    scene.red->SetMainTexture(yellow);
    scene.Frames(1);
    auto c = colourAt(twin);
    EXPECT_GT(c[1], 2 * c[2]) << "yellow: " << c[0] << "," << c[1] << "," << c[2];
    // The texture is changed in place after it has been drawn. Yellow has as much red as green, so
    // the check for green at more than twice red fails if the old picture is still in use.
    yellow->color = {0, 1, 0, 1};
    scene.Frames(1);
    c = colourAt(twin);
    EXPECT_GT(c[1], 2 * c[0]) << "green: " << c[0] << "," << c[1] << "," << c[2];
}

// Copies of one mesh that follow each other draw in one call (and one more for the shadow
// map), each where it stands and in its own material's colour.
TEST(DisplayWindow, RepeatedMeshesDrawInOneCallEachInItsOwnColour) {
    REQUIRE_DISPLAY();
    DisplayScene scene;
    scene.Build();
    std::string error;
    auto made = [&](const char* name, Color colour) {
        auto material = std::make_unique<Material>();
        material->SetName(name);
        material->color = colour;
        return static_cast<Material*>(scene.assets.Add(Material::AssetKind, std::move(material), error));
    };
    Material* green = made("Green", {0.1f, 0.8f, 0.1f, 1});
    Material* blue = made("Blue", {0.1f, 0.1f, 0.9f, 1});
    std::vector<GameObject*> cubes;
    for (int i = 0; i < 10; ++i) {
        auto& cube = scene.world.CreateObject("Cube " + std::to_string(i));
        // The cubes run from x -3.6 to 3.6 in steps of 0.8, which leaves gaps of 0.3 between edges
        // of 0.5. At z -3 they stand nearer the camera than the rest of the scene, so nothing
        // covers the sampled centres.
        cube.GetTransform().SetPosition({-3.6f + 0.8f * static_cast<float>(i), 0.3f, -3.0f});
        auto& mesh = cube.AddComponent<MeshRenderer>();
        mesh.size = {0.5f, 0.5f, 0.5f};
        // Neighbours differ in material, so sharing one call only works if the colour travels with
        // each copy.
        mesh.material = i % 2 == 0 ? green : blue;
        cubes.push_back(&cube);
    }
    if (!scene.Open())
        return;
    // The frame counters belong to the OpenGL backend and not to the general interface. Casting to
    // a reference throws if another backend is running, which fails the test at once.
    auto& backend = dynamic_cast<gl::OpenGlBackend&>(*scene.render.Backend());
    auto* camera = scene.camera->GetComponent<Camera>();
    scene.Frames(1);
    const gl::OpenGlBackend::FrameStats with = backend.LastFrame();
    PixelBuffer p;
    ASSERT_TRUE(scene.render.Backend()->ReadPixels(p, error)) << error;
    // Two neighbours at each end are enough to show places or colours that are shifted by one or
    // swapped.
    for (int i : {0, 1, 8, 9}) {
        const Vector3 c =
            camera->WorldToScreenPoint(cubes[static_cast<std::size_t>(i)]->GetTransform().Position());
        const std::uint8_t* px = p.At(static_cast<int>(c.x), static_cast<int>(c.y));
        if (i % 2 == 0)
            EXPECT_GT(px[1], 2 * px[2]) << "cube " << i << " is green";
        else
            EXPECT_GT(px[2], 2 * px[1]) << "cube " << i << " is blue";
    }
    // The scene draws other meshes too, so a second frame without the cubes serves as the base.
    // What is left after subtracting is the cubes' share: 10 in the view plus 10 in the shadow
    // map.
    for (GameObject* cube : cubes)
        cube->SetActive(false);
    scene.Frames(1);
    const gl::OpenGlBackend::FrameStats without = backend.LastFrame();
    EXPECT_EQ(with.meshes - without.meshes, 20) << "ten cubes in the view and in the shadow map";
    EXPECT_EQ(with.drawCalls - without.drawCalls, 2) << "one call for the view's ten, one for the shadows'";
}

TEST(DisplayWindow, ARenderTextureCameraFeedsAnImage) {
    REQUIRE_DISPLAY();
    DisplayScene scene;
    scene.Build();
    std::string error;
    auto texture = std::make_unique<RenderTexture>();
    texture->SetName("MapView");
    auto* map =
        static_cast<RenderTexture*>(scene.assets.Add(RenderTexture::AssetKind, std::move(texture), error));
    auto& mapCamera = scene.world.CreateObject("Map Camera");
    auto& view = mapCamera.AddComponent<Camera>();
    view.targetTexture = map;
    view.clearFlags = CameraClearFlags::SolidColor;
    view.backgroundColor = {0, 1, 1, 1};
    // Cameras draw from low depth to high, so this one comes before those at 0 or above.
    view.depth = -1;
    // From 20 units up and turned 90 degrees about x, the camera looks straight down on the box.
    mapCamera.GetTransform().SetPosition({0, 20, 0});
    mapCamera.GetTransform().SetEulerAngles({90, 0, 0});
    auto& minimap = scene.world.CreateObject("Minimap");
    Layout(minimap, {0, 0}, {20, 20}, {300, 300});
    // The image finds the texture by its asset name, so this must match the SetName above.
    minimap.AddComponent<Image>().sprite = "MapView";
    if (!scene.Open())
        return;
    scene.Frames(2);
    EXPECT_TRUE(map->IsCreated());
    const PixelBuffer shot = Shot(scene, "minimap.png");
    const PixelRect r = ScreenRectOf(scene, minimap);
    // The region is drawn in by 2 pixels to keep the surroundings out. The plain cyan background
    // alone would give a single colour, so more than 20 shades mean the ground was drawn.
    const RegionStats inside = Stats(shot, r.x0 + 2, r.y0 + 2, r.x1 - 2, r.y1 - 2, {0.9f, 0.1f, 0.1f, 1}, 80);
    EXPECT_GT(inside.distinctColours, 20) << "the map shows the ground from above";
    EXPECT_GT(inside.near, 0) << "and the red box in it";
    // Only the drawn contents are given up; the asset and the camera's pointer to it stay, so the
    // next frame has to create the texture again.
    map->Release();
    scene.Frames(1);
    EXPECT_TRUE(map->IsCreated()) << "a released texture is made anew by the next drawing";
}

// Events pushed into SDL's queue stand for a player's mouse and keyboard.
void PushMouse(Uint32 type, int x, int y) {
    // The braces zero the fields that are not set below. SDL copies the event into its queue, so a
    // local variable will do. The position is in window coordinates, counted from the top-left
    // corner.
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}
// Only the key code is filled in and the scan code stays zero, so these events reach code that
// goes by keysym.sym.
void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}
// Changes of focus are not event types of their own in SDL: they travel as a sub-code inside
// SDL_WINDOWEVENT.
void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

// A binding needs an operation that can be found by name, which is why this small counter has a
// TypeName and a Describe.
class Clicks : public Component {
public:
    static constexpr const char* TypeName = "Clicks";
    static void Describe(TypeBuilder<Clicks>& type) { type.Operation("Hit", &Clicks::Hit); }
    void Hit() { ++count; }
    int count = 0;
};

TEST(DisplayWindow, AClickOnTheButtonRunsItsOnClick) {
    REQUIRE_DISPLAY();
    DisplayScene scene;
    scene.Build();
    if (!scene.Open())
        return;
    auto& clicks = scene.button->AddComponent<Clicks>();
    EventBinding binding;
    binding.target = &clicks;
    binding.operation = TypeOf<Clicks>().FindOperation("Hit");
    binding.label = "Play/Clicks.Hit";
    scene.playButton->onClick.bindings.push_back(binding);
    scene.Frames(1);
    // The button's centre in window coordinates (top-left origin).
    const PixelRect b = ScreenRectOf(scene, *scene.button);
    // The rectangle counts y from the bottom and the mouse from the top, so y is turned over with
    // the window's height of 360. A button from about 20 to 63 has its middle at 41, which gives a
    // mouse y of 319.
    const int x = (b.x0 + b.x1) / 2, y = 360 - (b.y0 + b.y1) / 2;
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    scene.Frames(1);
    EXPECT_EQ(scene.ui.Pressed(), scene.button) << "the press reached the button under the mouse";
    const PixelBuffer pressed = Shot(scene, "pressed.png");
    const RegionStats look = Stats(pressed, b.x0, b.y0, b.x1, b.y1, DisplayScene::ButtonColor, 20);
    // ExpectSceneDrawn wants over half of an idle button in its own colour. Under a quarter here
    // means that the tint has really changed.
    EXPECT_LT(look.near, (b.x1 - b.x0) * (b.y1 - b.y0) / 4) << "a held button looks darker";
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    // The release completes the click, and in the same frame it is also seen by Input as the left
    // button going up.
    scene.Frames(1);
    EXPECT_EQ(scene.ui.Pressed(), nullptr);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_TRUE(scene.input.GetKeyUp("mouse 0"));

    // Pressed on the button, released off it: no click.
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    scene.Frames(1);
    // (5, 5) is in the top-left corner, far from the button at the bottom. The press must still be
    // let go, or the button would stay held, but the count stays at 1.
    PushMouse(SDL_MOUSEBUTTONUP, 5, 5);
    scene.Frames(1);
    EXPECT_EQ(scene.ui.Pressed(), nullptr);
    EXPECT_EQ(clicks.count, 1);
}

TEST(DisplayWindow, KeysReachInputAndTheWindowKeepsF3AndF11) {
    REQUIRE_DISPLAY();
    DisplayScene scene;
    scene.Build();
    if (!scene.Open())
        return;
    PushKey(SDL_KEYDOWN, SDLK_SPACE);
    PushKey(SDL_KEYDOWN, SDLK_LSHIFT);
    scene.Frames(1);
    // GetKeyDown asks about the frame in which the key went down, GetKey whether it is held; shift
    // is not released in this test.
    EXPECT_TRUE(scene.input.GetKeyDown("space"));
    EXPECT_TRUE(scene.input.GetKey("left shift"));
    PushKey(SDL_KEYUP, SDLK_SPACE);
    scene.Frames(1);
    EXPECT_TRUE(scene.input.GetKeyUp("space"));

    EXPECT_FALSE(scene.window->FpsOverlayVisible());
    PushKey(SDL_KEYDOWN, SDLK_F3);
    // Press and release arrive in the same frame, and together they must switch the overlay once,
    // not on and off again.
    PushKey(SDL_KEYUP, SDLK_F3);
    scene.Frames(1);
    EXPECT_TRUE(scene.window->FpsOverlayVisible());
    EXPECT_FALSE(scene.input.GetKeyDown("f3")) << "the window keeps F3 for itself";
    Shot(scene, "fps-overlay.png");
    PushKey(SDL_KEYDOWN, SDLK_F11);
    scene.Frames(1);
    EXPECT_TRUE(scene.window->Fullscreen());
}

TEST(DisplayWindow, LosingFocusPausesAndLetsGo) {
    REQUIRE_DISPLAY();
    DisplayScene scene;
    scene.Build();
    if (!scene.Open())
        return;
    // Sets a known start: the game itself has not paused the sound, so any pause seen below comes
    // from the window.
    scene.audio.SetPaused(false);
    PushKey(SDL_KEYDOWN, SDLK_w);
    scene.Frames(1);
    ASSERT_TRUE(scene.input.GetKey("w"));
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Pumping the events is enough to pause; no frame of the world has to run for it.
    scene.window->PumpEvents();
    EXPECT_TRUE(scene.window->Paused());
    EXPECT_TRUE(scene.audio.Paused());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    scene.Frames(1);
    EXPECT_FALSE(scene.window->Paused());
    EXPECT_FALSE(scene.audio.Paused()) << "the game's own pause state comes back";
    // The key's release would go to another window while this one has no focus, so without this
    // rule "w" would stay held for good.
    EXPECT_FALSE(scene.input.GetKey("w")) << "keys held when focus went are released";

    // The second round starts with the sound already paused. The window has to give back the state
    // it found when focus went, because simply resuming would undo the game's own pause.
    scene.audio.SetPaused(true); // the game's pause panel
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    scene.window->PumpEvents();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    scene.window->PumpEvents();
    EXPECT_TRUE(scene.audio.Paused());
}

TEST(DisplayWindow, ClosingTheWindowAsksTheGameToQuit) {
    REQUIRE_DISPLAY();
    DisplayScene scene;
    // Build is left out, since closing needs only the window and the systems.
    if (!scene.Open())
        return;
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    scene.window->PumpEvents();
    // One quit event has to be seen in two places: on the window, and on the platform system that
    // game code can ask.
    EXPECT_TRUE(scene.window->CloseRequested());
    EXPECT_TRUE(scene.platform.QuitRequested());
}

} // namespace
} // namespace engine::windowtest
