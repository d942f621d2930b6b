/*
 * Puts front-end objects with incomplete wiring into a test stage and compares the error lines of
 * the world's log with an exact list, so a missing, extra or reordered report fails the test. The
 * fields are filled before Stage::Enter, which hands the object over to the stage. An object that
 * enters active has been checked when Enter returns; one that enters hidden is checked when it is
 * first shown.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/BusSelection.h"
#include "game/frontend/ExitDialog.h"
#include "game/frontend/LevelSelect.h"
#include "tests/game/frontend/FrontendStage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Scene data the front end cannot work with is named in the log when the scene loads, not
// only when a player reaches the broken part.
namespace {

// The load-time reports; not the engine's report of a callback that stopped, which the
// random draw of a broken entry may add.
std::vector<std::string> Errors(engine::World& world) {
    std::vector<std::string> errors;
    // rfind with start position 0 can match only at the beginning of the text, so an error that
    // merely mentions "OnEnable of " further on is still kept.
    for (const auto& line : world.Log().Lines())
        if (line.level == engine::LogLevel::Error && line.text.rfind("OnEnable of ", 0) != 0)
            errors.push_back(line.text);
    return errors;
}

TEST(SceneDataCheckTest, LevelSelectionNamesTooFewButtonsAndAMissingHighlight) {
    frontend::test::Stage stage;
    auto root = stage.Make("Levels");
    auto& select = root->AddComponent<LevelSelect>();
    // Two faults are set up at once: three buttons where ten are needed, and button 2 without the
    // child that buttons 1 and 3 get as their highlight.
    for (int n = 1; n <= 3; ++n) {
        auto button = stage.Make("Level " + std::to_string(n));
        if (n != 2)
            button->AddChild(stage.Make("Highlight"));
        // The pointer is taken before the move below. The move passes on ownership and leaves the
        // object where it is, so the stored pointer stays valid while `button` itself must not be
        // used again.
        select.LevelButtons.emplace_back(&button->AddComponent<engine::Button>());
        root->AddChild(std::move(button));
    }
    stage.Enter(std::move(root));
    EXPECT_EQ(
        Errors(stage.World()),
        (std::vector<std::string>{
            "LevelSelect on 'Levels': LevelButtons has 3 buttons; it needs at least 10, the buttons the "
            "highlight rule covers",
            "LevelSelect on 'Levels': level button 'Level 2' has no highlight: its first child is shown "
            "when its level is chosen"}));
}

TEST(SceneDataCheckTest, RobotSelectionNamesMissingPanelsAndPrices) {
    frontend::test::Stage stage;
    auto root = stage.Make("Robots");
    auto& selection = root->AddComponent<BusSelection>();
    // Three robots are set against one specs panel and two prices, giving one report for each list
    // that is too short.
    for (int n = 1; n <= 3; ++n)
        selection.buses.emplace_back(&root->AddChild(stage.Make("Robot " + std::to_string(n))));
    selection.specs.emplace_back(&root->AddChild(stage.Make("Specs 1")));
    // A price of 0 is accepted, so only index 1 with its -5 is reported, in addition to the report
    // about the list's length.
    selection.prices = {0, -5};
    for (const char* part : {"Lock", "Buy", "Select", "Tag"})
        root->AddChild(stage.Make(part));
    // The remaining references are all filled in, so the expected list holds nothing but the
    // reports about specs and prices. FindChild looks the parts up by name and therefore has to
    // follow the loop that adds them.
    selection.lockImage = root->FindChild("Lock");
    selection.buyButton = root->FindChild("Buy");
    selection.playButton = root->FindChild("Select");
    selection.vehiclePrice = root->FindChild("Tag");
    selection.totalEarning = &root->AddChild(stage.Make("Coins")).AddComponent<engine::Text>();
    selection.price = &root->AddChild(stage.Make("Price")).AddComponent<engine::Text>();
    stage.Enter(std::move(root));
    EXPECT_EQ(
        Errors(stage.World()),
        (std::vector<std::string>{"BusSelection on 'Robots': specs has 1 panels for 3 robots",
                                  "BusSelection on 'Robots': prices has 2 entries for 3 robots",
                                  "BusSelection on 'Robots': prices[1] is -5; a price is 0 or more coins"}));
}

TEST(SceneDataCheckTest, ExitPanelNamesEntriesWithoutPictureOrWebLink) {
    frontend::test::Stage stage;
    engine::Texture picture;
    picture.SetName("Promo");
    auto panel = stage.Make("Exit Panel");
    // Hidden before it enters the stage, which puts off the check; the empty error list after
    // Enter proves that.
    panel->SetActive(false);
    auto& dialog = panel->AddComponent<ExitDialog>();
    dialog._adsImage = &panel->AddChild(stage.Make("Tile")).AddComponent<engine::Image>();
    // Entry 0 has a picture and an https link and must produce no line. Entry 1 has neither a
    // picture nor a web link, and both of its faults are reported, not just the first.
    dialog.adsArray = {Ads{&picture, "https://ironshift.example/promo", "com.example.a"},
                       Ads{nullptr, "ftp://ironshift.example/promo", "com.example.b"}};
    engine::GameObject& shown = stage.Enter(std::move(panel));
    EXPECT_TRUE(Errors(stage.World()).empty()) << "checked when first shown";
    // No frame is run between this call and the reading of the log, so the reports have to be
    // written during the activation itself.
    shown.SetActive(true);
    EXPECT_EQ(
        Errors(stage.World()),
        (std::vector<std::string>{
            "ExitDialog on 'Exit Panel': adsArray[1] has no _image",
            "ExitDialog on 'Exit Panel': adsArray[1]._url \"ftp://ironshift.example/promo\" is not an http "
            "or https link"}));
}

} // namespace
