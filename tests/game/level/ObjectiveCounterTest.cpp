#include "game/level/ObjectiveCounter.h"

#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "game/level/CoinsCounter.h"
#include "game/level/SceneFade.h"
#include "tests/game/level/LevelStage.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using level_test::LevelStage;

struct LineCase {
    int objectives;
    int left;
    std::string line;
};

TEST(ObjectiveCounterTest, TheLineCountsWhatIsDoneOutOfTheLevelsObjectives) {
    const LineCase cases[] = {
        {5, 5, "Soldiers 0/5"},
        {5, 3, "Soldiers 2/5"},
        {5, 0, "Soldiers 5/5"},
        // A tow level's last delivery sets the count left to 0 at once; a count left below 0
        // (two hits in one step) still reads as all done, never more.
        {3, -1, "Soldiers 3/3"},
        {3, 7, "Soldiers 0/3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectiveCounter::Line("Soldiers", c.objectives, c.left), c.line)
            << c.objectives << " objectives, " << c.left << " left";
}

TEST(ObjectiveCounterTest, ShowsOnceThePlayerIsPlacedAndFollowsTheCount) {
    LevelStage stage({{.objective = 1}, {.objective = 3}});
    auto& hud = stage.world.CreateObject("ObjectiveText");
    auto& counter = stage.world.CreateObject("Hud").AddComponent<ObjectiveCounter>();
    counter.label = &hud.AddComponent<engine::Text>();
    counter.kinds = {"Tutorial", "Turrets"};

    LevelManager& driver = stage.Play(2);
    stage.Step();
    EXPECT_FALSE(hud.ActiveSelf()) << "nothing under the instruction panel";
    driver.HideInstruction();
    stage.Step();
    EXPECT_TRUE(hud.ActiveSelf());
    EXPECT_EQ(counter.label->text, "Turrets 0/3");
    driver.Objectives -= 1;
    stage.Step();
    EXPECT_EQ(counter.label->text, "Turrets 1/3");
}

TEST(ObjectiveCounterTest, ALevelWithoutAKindHasNoLine) {
    LevelStage stage({{.objective = 2}, {.objective = 2}});
    auto& hud = stage.world.CreateObject("ObjectiveText");
    auto& counter = stage.world.CreateObject("Hud").AddComponent<ObjectiveCounter>();
    counter.label = &hud.AddComponent<engine::Text>();
    counter.kinds = {"Soldiers"}; // level 2 has none
    stage.Drive(2);
    stage.Step();
    EXPECT_FALSE(hud.ActiveSelf());
}

} // namespace

namespace {

TEST(CoinsCounterTest, ShowsTheCoinsOwnedAndFollowsEachPayment) {
    LevelStage stage({{.objective = 1}, {.objective = 1}});
    stage.Profile().Coins(250);
    auto& counter = stage.world.CreateObject("CoinsHud").AddComponent<CoinsCounter>();
    counter.label = &stage.world.CreateObject("CoinsHudText").AddComponent<engine::Text>();
    counter.prefix = "Coins ";
    stage.Step();
    EXPECT_EQ(counter.label->text, "Coins 250");
    stage.Profile().Coins(400);
    stage.Step();
    EXPECT_EQ(counter.label->text, "Coins 400");
    // Written only on a change: a text set meanwhile by someone else stays until the next one.
    counter.label->text = "x";
    stage.Step();
    EXPECT_EQ(counter.label->text, "x");
}

} // namespace

namespace {

TEST(SceneFadeTest, TheSceneOpensOutOfBlackInRealTimeWithoutCatchingPresses) {
    LevelStage stage({{.objective = 1}, {.objective = 1}});
    auto& cover = stage.world.CreateObject("Fade").AddComponent<engine::Image>();
    cover.Owner().SetActive(false);
    auto& fade = stage.world.CreateObject("SceneFade").AddComponent<SceneFade>();
    fade.image = &cover;
    fade.seconds = 0.3f;
    stage.world.SetTimeScale(0.0f); // the instruction panel freezes game time
    stage.world.Frame(0.01f);
    EXPECT_TRUE(cover.Owner().ActiveSelf());
    EXPECT_FALSE(cover.raycastTarget) << "the first clicks reach the buttons under it";
    EXPECT_GT(cover.color.a, 0.9f);
    stage.world.Frame(0.15f);
    EXPECT_NEAR(cover.color.a, 1.0f - 0.16f / 0.3f, 0.02f);
    stage.world.Frame(0.15f);
    EXPECT_FALSE(cover.Owner().ActiveSelf());
}

// A device that draws nothing: enough for the render system to fade from its last picture.
class BlankBackend : public engine::RenderBackend {
public:
    void Render(engine::World&, engine::RenderSystem&) override {}
    bool ReadPixels(engine::PixelBuffer&, std::string&) override { return false; }
    std::string Description() const override { return "blank"; }
};

// A scene change already fades the old scene's last picture out over the new scene: the new
// scene's own opening out of black would lay a second fade under it.
TEST(SceneFadeTest, ASceneEnteredThroughTheSceneChangeFadeDoesNotAlsoOpenOutOfBlack) {
    engine::World world;
    auto& render = world.AddSystem(std::make_unique<engine::RenderSystem>());
    render.SetBackend(std::make_unique<BlankBackend>());
    // Loads a scene holding a SceneFade and plays its first frame: is the black cover shown?
    auto opensOutOfBlack = [&world] {
        world.UnloadScene();
        auto& cover = world.CreateObject("Fade").AddComponent<engine::Image>();
        cover.Owner().SetActive(false);
        auto& fade = world.CreateObject("SceneFade").AddComponent<SceneFade>();
        fade.image = &cover;
        fade.seconds = 0.3f;
        world.Frame(0.02f);
        return cover.Owner().ActiveSelf();
    };
    EXPECT_TRUE(opensOutOfBlack()) << "the game's first scene: no picture to fade from";
    world.Frame(0.02f);
    EXPECT_FALSE(opensOutOfBlack()) << "the old scene's picture fades out over it instead";
    EXPECT_TRUE(render.FadesIntoScene(world));
    for (int i = 0; i < 30; ++i)
        world.Frame(0.02f);
    const engine::GameObject& cover = *world.FindAnyByName("Fade");
    EXPECT_FALSE(cover.ActiveSelf()) << "and stays hidden";
    EXPECT_EQ(cover.GetComponent<engine::Image>()->color.a, 0.0f) << "as the fade leaves it";

    render.sceneFadeSeconds = 0.0f; // scene changes cut
    EXPECT_TRUE(opensOutOfBlack());
}

} // namespace
