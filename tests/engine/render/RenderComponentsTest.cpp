/*
 * Loads small scene texts through SceneFile and checks what the render components hold afterwards,
 * or which message a bad text gives. Fixture owns a World with the render types registered and an
 * AssetLibrary holding one material, so a scene can name "Paint". Its Load wraps one component's
 * JSON in a one-object scene, builds it and puts it into the world, where the tests look the
 * component up by type. The Light test needs no file and makes its objects in code.
 */
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneFile.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The world must be declared before the library reference, because members are initialised in that
// order and the library is added to the world. The constructor registers the render types before
// the asset text is read, since that text has a "materials" section.
struct Fixture {
    World world;
    AssetLibrary& library = world.AddSystem(std::make_unique<AssetLibrary>());
    Fixture() {
        RegisterRenderTypes(world);
        std::string error;
        EXPECT_TRUE(library.LoadText(R"({"materials": [{"name": "Paint", "color": [1, 0, 0]}]})",
                                     "assets.json", error))
            << error;
    }
    // Loads a scene of one object carrying `component`; "" or the loader's message.
    std::string Load(const std::string& component) {
        std::string error;
        auto file = SceneFile::FromText(world,
                                        R"({"name": "Test", "objects": [{"id": "thing", "name": "Thing",
                                            "components": [)" +
                                            component + "]}]}",
                                        "test.json", error);
        // FromText and Build report failure through the same error string, so the caller gets the
        // message of whichever step refused the scene.
        if (!file)
            return error;
        std::vector<std::unique_ptr<GameObject>> roots;
        if (!file->Build(world, roots, error))
            return error;
        // Reached only after a complete build, so a refused component never gets into the world.
        // The roots are moved, which hands the objects over.
        SceneFile::Enter(world, std::move(roots));
        return {};
    }
};

// Load returns an empty string on success, and comparing with "" makes a failure print the
// loader's message.
TEST(MeshRenderer, SceneFilesDescribeTheShapeSizeAndSharedMaterial) {
    Fixture f;
    ASSERT_EQ(f.Load(R"({"type": "MeshRenderer", "mesh": "capsule", "size": [1, 2, 1], "material": "Paint",
                         "tiling": [4, 2], "castShadows": false})"),
              "");
    auto* renderer = f.world.FindObjectOfType<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, MeshPrimitive::Capsule);
    EXPECT_EQ(renderer->size, (Vector3{1, 2, 1}));
    // Compares pointers: the field must refer to the library's own material, not to an equal copy.
    EXPECT_EQ(renderer->material.Get(), f.library.Find<Material>("Paint"));
    EXPECT_EQ(renderer->tiling, (Vector2{4, 2}));
    EXPECT_FALSE(renderer->castShadows);
}

TEST(MeshRenderer, BadValuesNameTheFieldAndTheChoices) {
    // Each pair holds a component and a part of the message it must cause. The mesh and clearFlags
    // cases also fix the order in which the choices are listed.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"type": "MeshRenderer", "mesh": "teapot"})",
         "expected one of box, sphere, capsule, cylinder, plane, got string \"teapot\""},
        {R"({"type": "MeshRenderer", "material": "Chrome"})", "Chrome"},
        {R"({"type": "MeshRenderer", "size": [1, 2]})", "size"},
        {R"({"type": "Camera", "clearFlags": "sky"})", "expected one of skybox, solidColor, depth, nothing"},
    };
    for (const auto& [component, expected] : cases) {
        Fixture f;
        const std::string error = f.Load(component);
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_NE(error.find("test.json"), std::string::npos) << error;
        EXPECT_EQ(f.world.FindObjectOfType<MeshRenderer>(), nullptr) << "nothing enters from a bad file";
    }
}

// With no lights the result is null. Then an inactive object, a disabled component and two shining
// lights are made in that order, so the third one made must be chosen.
TEST(Light, TheFirstActiveEnabledLightShines) {
    World world;
    EXPECT_EQ(Light::Main(world), nullptr);
    auto& off = world.CreateObject("Off");
    off.AddComponent<Light>();
    off.SetActive(false);
    auto& disabled = world.CreateObject("Disabled").AddComponent<Light>();
    disabled.SetEnabled(false);
    auto& sun = world.CreateObject("Sun").AddComponent<Light>();
    world.CreateObject("Second").AddComponent<Light>();
    EXPECT_EQ(Light::Main(world), &sun);
}

TEST(Camera, DrawingFieldsReadAndWriteByName) {
    Fixture f;
    ASSERT_EQ(f.Load(R"({"type": "Camera", "clearFlags": "solidColor", "backgroundColor": [0, 0, 0],
                         "cullingMask": 256, "depth": 3})"),
              "");
    auto* camera = f.world.FindObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(camera->backgroundColor, Color::Black());
    EXPECT_EQ(camera->cullingMask, 256);
    // Dump goes the other way, from the component to JSON, and must give the enum as the word used
    // in scene files.
    const Json dump = TypeOf<Camera>().Dump(camera);
    EXPECT_EQ(dump["clearFlags"], "solidColor");
}

} // namespace
} // namespace engine
