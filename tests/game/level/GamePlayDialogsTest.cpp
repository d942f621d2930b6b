// The gameplay scene's dialogs as shipped, over a level's own widgets: drawn on top, and a
// finger there presses the dialog's button.

#include "engine/ui/ModalPanel.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiPointerInput.h"
#include "engine/ui/UiWidgets.h"
#include "tests/game/level/GamePlayScene.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace level_test {
namespace {

using engine::GameObject;

// Index of `object` in drawing order, or -1 when it is not drawn.
int DrawnAt(const engine::World& world, const GameObject& object) {
    const auto widgets = engine::CollectWidgets(world, engine::UiCanvas::ForScreen(1920, 1080).Root());
    const auto it = std::find_if(widgets.begin(), widgets.end(),
                                 [&object](const engine::UiWidget& w) { return w.object == &object; });
    return it == widgets.end() ? -1 : static_cast<int>(it - widgets.begin());
}

// A finger down and up at `point` (screen pixels of a 1920x1080 screen, from the bottom left).
void Tap(GamePlayScene& scene, engine::UiPointerInput& fingers, engine::Vector2 point) {
    auto& ui = *scene.world.GetSystem<engine::UiSystem>();
    const engine::UiCanvas canvas = engine::UiCanvas::ForScreen(1920, 1080);
    fingers.Down(scene.world, ui, canvas, 1, point);
    scene.Run(1.0 / 60);
    fingers.Up(scene.world, ui, canvas, 1, point);
    scene.Run(2.0 / 60);
}

// Level 12's bomb bar (a bar catches a finger and takes nothing) moved over the instruction
// panel's OK button and then the pause panel's Resume button: the layout keeps them apart,
// this puts them on top of each other.
TEST(GamePlayDialogsTest, ADialogOverALevelsWidgetIsDrawnOnTopAndTakesTheFinger) {
    GamePlayScene scene(12);
    ASSERT_TRUE(scene.loaded) << scene.loadError;
    scene.Run(2.0 / 60);
    GameObject& bar = scene.Object("Bomb1Bar");
    GameObject& panel = scene.Object("Instruction_Panel");
    ASSERT_TRUE(bar.ActiveInHierarchy());
    ASSERT_TRUE(panel.ActiveInHierarchy());
    auto& layout = *bar.GetComponent<engine::RectLayout>();
    layout.anchoredPosition = {780, -640}; // over the OK button's top
    engine::UiPointerInput fingers;

    EXPECT_LT(DrawnAt(scene.world, bar), DrawnAt(scene.world, scene.Object("InstructionOkButton")));
    Tap(scene, fingers, {960, 420});
    EXPECT_FALSE(panel.ActiveSelf()) << "the OK button took the finger";
    EXPECT_EQ(scene.world.Time().timeScale, 1.0f);

    ASSERT_TRUE(scene.Click("PauseButton"));
    scene.Run(2.0 / 60);
    GameObject& pause = scene.Object("PausePanel");
    ASSERT_TRUE(pause.ActiveSelf());
    layout.anchoredPosition = {780, -440}; // over the Resume button
    EXPECT_LT(DrawnAt(scene.world, bar), DrawnAt(scene.world, scene.Object("ResumeButton")));
    Tap(scene, fingers, {960, 620});
    EXPECT_FALSE(pause.ActiveSelf()) << "Resume took the finger";
    EXPECT_EQ(scene.world.Time().timeScale, 1.0f);
}

// Every dialog of the scene, whatever level is shown, draws over every widget the levels add.
TEST(GamePlayDialogsTest, EveryDialogDrawsOverEveryLevelsWidgets) {
    GamePlayScene scene;
    ASSERT_TRUE(scene.loaded) << scene.loadError;
    const GameObject& hud = scene.Object("Canvas");
    std::vector<const GameObject*> dialogs, levelWidgets;
    std::function<void(const GameObject&, bool)> walk = [&](const GameObject& o, bool inHud) {
        if (o.GetComponent<engine::ModalPanel>())
            dialogs.push_back(&o);
        else if (!inHud && o.GetComponent<engine::RectLayout>())
            levelWidgets.push_back(&o);
        for (const auto& child : o.Children())
            walk(*child, inHud || child.get() == &hud);
    };
    for (const auto& root : scene.world.Roots())
        walk(*root, root.get() == &hud);
    ASSERT_GE(dialogs.size(), 8u);
    ASSERT_FALSE(levelWidgets.empty());
    for (const GameObject* dialog : dialogs)
        for (const GameObject* widget : levelWidgets)
            EXPECT_LT(engine::DrawOrderOf(*widget), engine::DrawOrderOf(*dialog))
                << "'" << widget->Name() << "' over '" << dialog->Name() << "'";
}

} // namespace
} // namespace level_test
