/*
 * Checks when a requested scene change happens, what becomes of the old scene and what a failed
 * load leaves behind. The fixture writes five small scene files to a temporary folder and adds a
 * SceneManager for them to the test world. LoadScene and LoadSceneAsync take a request that is
 * carried out by later calls of t.Frame(), while LoadNow acts at once and returns its error. The
 * shared journal records lifecycle calls, and the fixture's Start clears it so that a test sees
 * what its own steps caused. A replaced file has to be set with Override before the load that
 * should read it.
 */
#include "engine/scene/SceneManager.h"

#include "tests/engine/scene/SceneTestTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <utility>

namespace scenetest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The position in this list is the build index, so "LevelSelect" is 2 in the tests below.
const char* const SceneNames[] = {"Splash", "MainMenu", "LevelSelect", "BusSelection", "GamePlay"};

// One root per scene, named after it, with a probe labelled by it.
std::string SceneText(const std::string& name, const std::string& extra = {}) {
    // `extra` is pasted straight after the root object, so it must begin with its own comma; left
    // empty, the scene has the root alone.
    return R"({"name": ")" + name + R"(", "objects": [{"id": "root", "name": ")" + name +
           R"(Root", "components": [{"type": "Probe", "label": ")" + name + R"("}]})" + extra + "]}";
}

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        SceneManager::Settings settings;
        for (int i = 0; i < 5; ++i)
            settings.scenes.push_back(
                {i, SceneNames[i],
                 dir.Write(std::string(SceneNames[i]) + ".json", SceneText(SceneNames[i]))});
        // The world takes ownership of the manager, and `scenes` is a borrowed pointer that is
        // good for as long as the world lives.
        scenes = &t.world.AddSystem(std::make_unique<SceneManager>(t.world, settings));
    }
    // The frame lets the first scene's Start calls run before the journal is cleared; otherwise
    // they would turn up in the lists the tests compare. A failed assertion leaves this helper but
    // not the test that called it.
    void Start(int index) {
        std::string error;
        ASSERT_TRUE(scenes->LoadNow(index, error)) << error;
        t.Frame();
        t.journal->lines.clear();
    }
    std::vector<std::string> RootNames() const {
        std::vector<std::string> names;
        for (const auto& root : t.world.Roots())
            names.push_back(root->Name());
        return names;
    }
    // Writes a new file and points the table entry at it. The name in the table stays as it was,
    // which the test with a wrongly named scene makes use of.
    void Override(int index, const std::string& file, const std::string& text) {
        std::string error;
        ASSERT_TRUE(scenes->OverrideFile(index, dir.Write(file, text), error)) << error;
    }

    // Members are destroyed in reverse order, so the folder with the scene files outlives the
    // world and its manager.
    TempDir dir;
    TestWorld t;
    SceneManager* scenes = nullptr;
};

TEST_F(SceneManagerTest, KnowsTheBuildTable) {
    EXPECT_EQ(scenes->SceneCountInBuild(), 5);
    // Before the first load there is no active scene, shown as index -1 and an empty name.
    EXPECT_EQ(scenes->ActiveSceneIndex(), -1);
    EXPECT_EQ(scenes->ActiveSceneName(), "");
    ASSERT_NE(scenes->Entry("MainMenu"), nullptr);
    EXPECT_EQ(scenes->Entry("MainMenu")->buildIndex, 1);
    EXPECT_EQ(scenes->Entry(9), nullptr);
    std::string error;
    EXPECT_TRUE(scenes->ValidateAll(error)) << error;
}

TEST_F(SceneManagerTest, ALoadTakesEffectAtTheNextFramesLoadPointAndReplacesTheScene) {
    Start(0);
    GameObject& keeper = t.world.CreateObject("Keeper");
    // Without this mark Keeper would be cleared away with the old scene.
    t.world.MarkPersistent(keeper);
    Ref<GameObject> old = t.world.Find("SplashRoot");

    scenes->LoadScene(2);
    EXPECT_EQ(scenes->ActiveSceneIndex(), 0) << "nothing happens before the next frame";
    EXPECT_THAT(RootNames(), ElementsAre("SplashRoot", "Keeper"));
    t.Frame();
    EXPECT_EQ(scenes->ActiveSceneIndex(), 2);
    EXPECT_EQ(scenes->ActiveSceneName(), "LevelSelect");
    // Keeper now comes first because SplashRoot is gone and the new root was added after it.
    EXPECT_THAT(RootNames(), ElementsAre("Keeper", "LevelSelectRoot"));
    EXPECT_EQ(old.Get(), nullptr) << "a reference to an old-scene object reads absent";
    // The old scene is fully taken down before the first Awake of the new one, and the new scene
    // also starts within this same frame.
    EXPECT_THAT(t.journal->lines, ElementsAre("OnDisable Splash", "OnDestroy Splash", "Awake LevelSelect",
                                              "OnEnable LevelSelect", "Start LevelSelect"));
}

// Asks for a load from the input phase, as a click on a button does.
struct InputLoad : System {
    SceneManager* scenes = nullptr;
    int index = -1;
    void OnInput(World&) override {
        // The exchange puts -1 back as it hands over the index, so one setting makes one request.
        // Without it the load would be asked for again in each frame.
        if (index >= 0)
            scenes->LoadScene(std::exchange(index, -1));
    }
};

// Asks for a load from its frame callback, as game code or a timed sequence does.
class UpdateLoad : public Component {
public:
    static constexpr const char* TypeName = "UpdateLoad";
    void Update() override {
        // One request per setting here too. A component has no pointer to the manager, so it finds
        // it through its world.
        if (index >= 0)
            GetWorld().GetSystem<SceneManager>()->LoadScene(std::exchange(index, -1));
    }
    int index = -1;
};

// Input comes before the load point: a load asked for by input (a click) happens in the
// same frame, one asked for later in a frame at the next frame's load point.
TEST_F(SceneManagerTest, ALoadFromInputHappensInItsOwnFrameOneFromAFrameCallbackInTheNext) {
    Start(0);
    auto& input = t.world.AddSystem(std::make_unique<InputLoad>());
    input.scenes = scenes;
    // Set after Start, whose own frame would otherwise have used up the request.
    input.index = 2;
    t.Frame();
    EXPECT_EQ(scenes->ActiveSceneIndex(), 2) << "the click's frame already shows the new scene";

    t.world.CreateObject("Asker").AddComponent<UpdateLoad>().index = 3;
    // Update runs when this frame's load point has passed, so the request for scene 3 has to wait;
    // the second frame carries it out.
    t.Frame();
    EXPECT_EQ(scenes->ActiveSceneIndex(), 2) << "asked for after the load point";
    t.Frame();
    EXPECT_EQ(scenes->ActiveSceneIndex(), 3);
}

TEST_F(SceneManagerTest, LoadsByName) {
    Start(0);
    scenes->LoadScene("MainMenu");
    t.Frame();
    EXPECT_EQ(scenes->ActiveSceneIndex(), 1);
    EXPECT_THAT(RootNames(), ElementsAre("MainMenuRoot"));
}

TEST_F(SceneManagerTest, AnUnknownIndexOrNameIsLoggedAndNothingHappens) {
    Start(1);
    scenes->LoadScene(7);
    scenes->LoadScene("Credits");
    // Even a refused request returns a handle that can be asked. It is abandoned from the start
    // and never becomes done.
    auto handle = scenes->LoadSceneAsync(-1);
    EXPECT_TRUE(handle->IsAbandoned());
    // Three frames are what a background load takes, so a load that was wrongly begun would have
    // shown by the end.
    for (int i = 0; i < 3; ++i)
        t.Frame();
    EXPECT_EQ(scenes->ActiveSceneIndex(), 1);
    EXPECT_THAT(RootNames(), ElementsAre("MainMenuRoot"));
    EXPECT_TRUE(t.world.Log().Contains("cannot load scene 7: no such build index"));
    EXPECT_TRUE(t.world.Log().Contains("cannot load scene \"Credits\": no scene of that name"));
    EXPECT_FALSE(handle->IsDone());
}

TEST_F(SceneManagerTest, ABackgroundLoadRisesOverThreeFramesThenReplacesTheScene) {
    Start(2);
    auto handle = scenes->LoadSceneAsync(3);
    EXPECT_EQ(handle->Progress(), 0.0f);
    std::vector<float> progress;
    std::vector<bool> oldSceneThere;
    for (int frame = 0; frame < 3; ++frame) {
        t.Frame();
        progress.push_back(handle->Progress());
        oldSceneThere.push_back(t.world.FindAnyByName("LevelSelectRoot") != nullptr);
        // The last round is left out because the load finishes in it; that is checked after the
        // loop.
        if (frame < 2) {
            EXPECT_FALSE(handle->IsDone()) << "frame " << frame;
        }
    }
    // The values are read after each frame. The old scene is still there at 0.9 and is gone in the
    // frame that reaches 1.
    EXPECT_THAT(progress, ElementsAre(0.3f, 0.9f, 1.0f));
    EXPECT_THAT(oldSceneThere, ElementsAre(true, true, false));
    EXPECT_TRUE(handle->IsDone());
    EXPECT_FALSE(handle->IsAbandoned());
    EXPECT_EQ(scenes->ActiveSceneIndex(), 3);
    EXPECT_THAT(t.journal->lines,
                ElementsAre("OnDisable LevelSelect", "OnDestroy LevelSelect", "Awake BusSelection",
                            "OnEnable BusSelection", "Start BusSelection"));
}

TEST_F(SceneManagerTest, TheLastRequestWins) {
    Start(1);
    auto first = scenes->LoadSceneAsync(2);
    t.Frame();
    EXPECT_EQ(first->Progress(), 0.3f);
    // A plain request replaces the background load, although that has already made progress. The
    // next frame brings scene 4, and the first handle stays abandoned, not done.
    scenes->LoadScene(4);
    EXPECT_TRUE(first->IsAbandoned());
    t.Frame();
    EXPECT_EQ(scenes->ActiveSceneIndex(), 4);
    EXPECT_FALSE(first->IsDone());

    // The same rule the other way round: the background load of scene 3 pushes out the plain
    // request for scene 2, which had not yet been carried out.
    scenes->LoadScene(2);
    auto second = scenes->LoadSceneAsync(3);
    for (int i = 0; i < 3; ++i)
        t.Frame();
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(scenes->ActiveSceneIndex(), 3);
    EXPECT_THAT(RootNames(), ElementsAre("BusSelectionRoot"));
}

TEST_F(SceneManagerTest, ARequestFromANewScenesCreationStepWaitsForTheNextFrame) {
    Override(0, "Hop.json", SceneText("Splash", R"(, {"id": "hop", "name": "Hop",
                                                  "components": [{"type": "SceneHop", "index": 1}]})"));
    std::string error;
    // LoadNow is called directly and not through Start, because Start would run the frame that
    // makes the hop and then clear the journal.
    ASSERT_TRUE(scenes->LoadNow(0, error)) << error;
    // The new scene's creation step has already asked for scene 1 by now, but LoadNow still
    // returns with scene 0 active.
    EXPECT_EQ(scenes->ActiveSceneIndex(), 0);
    EXPECT_THAT(RootNames(), ElementsAre("SplashRoot", "Hop"));
    // The load point comes before the Start calls in a frame, so Splash is taken down without ever
    // getting "Start Splash".
    t.Frame();
    EXPECT_EQ(scenes->ActiveSceneIndex(), 1);
    EXPECT_THAT(RootNames(), ElementsAre("MainMenuRoot"));
    EXPECT_THAT(t.journal->lines,
                ElementsAre("Awake Splash", "OnEnable Splash", "OnDisable Splash", "OnDestroy Splash",
                            "Awake MainMenu", "OnEnable MainMenu", "Start MainMenu"))
        << "the splash never started";
}

TEST_F(SceneManagerTest, ABadFileAtRunTimeIsLoggedInFullAndTheSceneStays) {
    Start(1);
    // Layer 99 is outside 0 to 31. The log must hold both the manager's line about the scene and
    // the file's own message.
    Override(2, "Broken.json", SceneText("LevelSelect", R"(, {"id": "x", "name": "X", "layer": 99})"));
    scenes->LoadScene(2);
    t.Frame();
    EXPECT_EQ(scenes->ActiveSceneIndex(), 1);
    EXPECT_THAT(RootNames(), ElementsAre("MainMenuRoot"));
    EXPECT_TRUE(t.world.Log().Contains("scene 2 \"LevelSelect\" not loaded, the current scene stays"));
    EXPECT_TRUE(
        t.world.Log().Contains("Broken.json: object \"x\" (X): \"layer\" must be an integer from 0 to 31"));
    // The old scene is not even disabled, so the new file must be accepted before anything is
    // taken down.
    EXPECT_THAT(t.journal->lines, ElementsAre()) << "the old scene saw nothing";
}

TEST_F(SceneManagerTest, ABadFileInTheBackgroundAbandonsTheHandleAndTheSceneStays) {
    Start(1);
    // The text is valid and can be read; the reference to "nobody" fails when the objects are
    // built. That is why progress stops at 0.3, the value after the first of the three frames.
    Override(3, "Dangling.json",
             SceneText("BusSelection", R"(, {"id": "x", "name": "X", "components": [{"type": "Holder",
                                                                                   "target": "nobody"}]})"));
    auto handle = scenes->LoadSceneAsync(3);
    for (int i = 0; i < 3; ++i)
        t.Frame();
    EXPECT_TRUE(handle->IsAbandoned());
    EXPECT_FALSE(handle->IsDone());
    EXPECT_EQ(handle->Progress(), 0.3f) << "read, refused while building";
    EXPECT_EQ(scenes->ActiveSceneIndex(), 1);
    EXPECT_THAT(RootNames(), ElementsAre("MainMenuRoot"));
    EXPECT_TRUE(t.world.Log().Contains("no object with id \"nobody\""));
}

TEST_F(SceneManagerTest, LoadNowReportsABadFileAndKeepsTheScene) {
    Start(1);
    // The file is good in itself and Override accepts it. The name is compared with the table when
    // the scene is loaded, and "Level" does not match "GamePlay".
    Override(4, "Wrong.json", SceneText("Level"));
    std::string error;
    EXPECT_FALSE(scenes->LoadNow(4, error));
    EXPECT_THAT(error,
                HasSubstr("Wrong.json: the scene is named \"Level\" but build index 4 is \"GamePlay\""));
    EXPECT_EQ(scenes->ActiveSceneIndex(), 1);
    EXPECT_FALSE(scenes->LoadNow(8, error));
    EXPECT_THAT(error, HasSubstr("no scene with build index 8"));
    // The index is outside the table, so there is no entry whose file could be replaced.
    EXPECT_FALSE(scenes->OverrideFile(8, "x.json", error));
}

TEST_F(SceneManagerTest, ValidateAllFindsTheErrorsOfEveryFileAndTemplate) {
    Override(2, "Typo.json", SceneText("LevelSelect", R"(, {"id": "x", "name": "X",
                                                          "components": [{"type": "Gauge", "valeu": 1}]})"));
    // Override always writes a file, so it is removed again afterwards to leave an entry that
    // points at nothing.
    Override(3, "Missing.json", "");
    std::filesystem::remove(dir.Path() / "Missing.json");
    std::string error;
    // The template is accepted here although its layer 32 is one above the highest allowed, 31;
    // the validation below is what finds it.
    ASSERT_NE(
        t.assets->Add(Template::AssetKind,
                      std::make_unique<Template>(
                          "Bomb", Json::parse(R"({"id": "b", "name": "Bomb", "layer": 32})"), "Bomb.json"),
                      error),
        nullptr);
    // One call must report all three problems, so it has to go on after the first bad file.
    EXPECT_FALSE(scenes->ValidateAll(error));
    EXPECT_THAT(error, HasSubstr("Typo.json: object \"x\" (X), component Gauge: unknown field \"valeu\""));
    EXPECT_THAT(error, HasSubstr("Missing.json: cannot open the file"));
    EXPECT_THAT(error, HasSubstr("Bomb.json: object \"b\" (Bomb): \"layer\""));
    EXPECT_TRUE(t.world.Roots().empty()) << "validation builds throwaway trees only";
    EXPECT_THAT(t.journal->lines, ElementsAre());
}

TEST_F(SceneManagerTest, AssetsOutliveScenesWithTheirChanges) {
    std::string error;
    ASSERT_TRUE(t.assets->LoadText(R"({"textures": [{"name": "Robot1"}, {"name": "Robot3"}],
                                       "materials": [{"name": "RobotMat", "texture": "Robot1"}]})",
                                   "assets.json", error))
        << error;
    const std::string holder =
        R"(, {"id": "h", "name": "H", "components": [{"type": "Holder", "material": "RobotMat"}]})";
    // Both scenes name the same material, so a change made while the first is active can be looked
    // for in the second.
    Override(3, "Bus.json", SceneText("BusSelection", holder));
    Override(4, "Play.json", SceneText("GamePlay", holder));
    Start(3);
    auto& first = Must<Holder>(t.world.FindAnyByName("H"));
    // This changes the shared material and not a copy held by the scene. `first` belongs to an
    // object of scene 3 and must not be used once the next frame has replaced that scene.
    first.material->texture = t.assets->Find<TestTexture>("Robot3");
    scenes->LoadScene(4);
    t.Frame();
    auto& second = Must<Holder>(t.world.FindAnyByName("H"));
    // The new Holder points at the very same asset, and its texture is still Robot3, not the
    // Robot1 given in the asset text.
    EXPECT_EQ(second.material.Get(), t.assets->Find<TestMaterial>("RobotMat"));
    EXPECT_EQ(second.material->texture->Name(), "Robot3");
}

} // namespace
} // namespace scenetest
