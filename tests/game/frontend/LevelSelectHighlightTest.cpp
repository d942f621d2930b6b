/*
 * Tests the level selection screen: which button is highlighted after presses, which buttons are
 * usable at the start, and how the loading bar begins. Each test builds a detached tree with a
 * LevelSelect and its buttons and then hands it to a world, where most cases run one frame so that
 * the component starts. Progress comes from the profile store shared by the whole program, so the
 * lock test sets a level before the start and puts the old one back at the end.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/frontend/LevelSelect.h"
#include "tests/game/frontend/FrontendStage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Level buttons pressed in order, and the highlights shown afterwards.
struct Presses {
    const char* name;
    int buttons;
    std::vector<int> levels;
    std::vector<int> highlighted; // level numbers whose highlight is shown
};

class LevelSelectHighlightTest : public ::testing::TestWithParam<Presses> {
protected:
    void SetUp() override {
        auto root = stage_.Make("Levels");
        select_ = &root->AddComponent<LevelSelect>();
        // With this off, progress in the shared profile locks no button, so what other tests
        // stored has no say here.
        select_->Locked = false;
        for (int n = 1; n <= GetParam().buttons; ++n) {
            auto button = stage_.Make("Level" + std::to_string(n));
            auto highlight = stage_.Make("Highlight");
            // Each highlight begins hidden, so one that is visible at the end was lit by a press.
            highlight->SetActive(false);
            // The highlight's address is taken before its button moves into the tree; the test
            // reads its state through this pointer later.
            highlights_.push_back(&button->AddChild(std::move(highlight)));
            select_->LevelButtons.emplace_back(&button->AddComponent<engine::Button>());
            root->AddChild(std::move(button));
        }
        auto bar = stage_.Make("Bar");
        select_->FillBar = &bar->AddComponent<engine::Image>();
        root->AddChild(std::move(bar));
        stage_.Enter(std::move(root));
        stage_.Frame();
    }

    frontend::test::Stage stage_;
    LevelSelect* select_ = nullptr;
    std::vector<engine::GameObject*> highlights_;
};

TEST_P(LevelSelectHighlightTest, OnlyTheLastPressedIsHighlighted) {
    const Presses& presses = GetParam();
    // Level 1 is the choice before anything has been pressed.
    EXPECT_EQ(select_->number, 1);
    for (int level : presses.levels)
        select_->PlayLevel(level);
    std::vector<int> shown;
    for (std::size_t i = 0; i < highlights_.size(); ++i)
        if (highlights_[i]->ActiveSelf())
            shown.push_back(static_cast<int>(i) + 1);
    // The list holds all visible highlights, so a press that lit its own button without clearing
    // the earlier one would fail.
    EXPECT_EQ(shown, presses.highlighted);
    // Uses the last press, so each case must list at least one level.
    EXPECT_EQ(select_->number, presses.levels.back());
}

// Pressing 4 and then 2 must leave only 2 lit. Pressing 5 twice checks that clearing the old
// highlight does not also put out the new one when both belong to the same button.
INSTANTIATE_TEST_SUITE_P(Presses, LevelSelectHighlightTest,
                         ::testing::Values(Presses{"FourThenTwoLeavesTwo", 10, {4, 2}, {2}},
                                           Presses{"TheFirst", 10, {1}, {1}},
                                           Presses{"TheTenth", 12, {10}, {10}},
                                           // A campaign longer than ten levels lights its later buttons too.
                                           Presses{"BeyondTenLightsItsOwn", 15, {3, 11}, {11}},
                                           Presses{"TheSameTwice", 10, {5, 5}, {5}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(LevelSelectHighlightFaultTest, FewerThanTenButtonsIsReportedByName) {
    frontend::test::Stage stage;
    auto root = stage.Make("Levels");
    auto& select = root->AddComponent<LevelSelect>();
    auto button = stage.Make("Level1");
    button->AddChild(stage.Make("Highlight"));
    select.LevelButtons.emplace_back(&button->AddComponent<engine::Button>());
    root->AddChild(std::move(button));
    // The press below follows at once, with no frame in between, so the fault has to come from
    // PlayLevel itself or the test fails.
    stage.Enter(std::move(root));
    try {
        select.PlayLevel(1);
        FAIL() << "a list of one button passed";
    } catch (const std::out_of_range& e) {
        // The message must give the field's name and the number of buttons found, so the scene's
        // mistake can be traced from the text.
        EXPECT_NE(std::string(e.what()).find("LevelButtons has 1 buttons"), std::string::npos) << e.what();
    }
}

} // namespace

namespace {

// The locks the scene start leaves: stored progress, the Locked switch, the button count.
struct Locks {
    const char* name;
    int level;
    bool locked;
    int buttons;
    int open; // buttons 1..open usable, the rest not
};

class LevelStatusTest : public ::testing::TestWithParam<Locks> {};

TEST_P(LevelStatusTest, ButtonsBeyondTheProgressAreLockedOnlyWhenLocked) {
    const Locks& c = GetParam();
    // Instance() needs a store, and the profile is used here before the Stage below exists to set
    // one.
    Preferences::UseStore(&frontend::test::SharedStore());
    const int before = Preferences::Instance()->Level();
    // Must come before the tree enters the world, because the locks are worked out from the stored
    // level when the component starts.
    Preferences::Instance()->Level(c.level);
    frontend::test::Stage stage;
    auto root = stage.Make("Levels");
    auto& select = root->AddComponent<LevelSelect>();
    select.Locked = c.locked;
    // These buttons get no highlight child, as this test presses none of them.
    for (int n = 1; n <= c.buttons; ++n) {
        auto button = stage.Make("Level" + std::to_string(n));
        select.LevelButtons.emplace_back(&button->AddComponent<engine::Button>());
        root->AddChild(std::move(button));
    }
    auto bar = stage.Make("Bar");
    select.FillBar = &bar->AddComponent<engine::Image>();
    root->AddChild(std::move(bar));
    stage.Enter(std::move(root));
    stage.Frame();
    std::vector<bool> usable;
    for (const auto& button : select.LevelButtons)
        usable.push_back(button->interactable);
    // Begins with each button locked and then opens 1 to c.open. With ten buttons and open 3, the
    // first three entries are true and the other seven false.
    std::vector<bool> expected(static_cast<std::size_t>(c.buttons), false);
    for (int n = 1; n <= c.open; ++n)
        expected[static_cast<std::size_t>(n - 1)] = true;
    EXPECT_EQ(usable, expected);
    // The shared store outlives this test, so the level found at the start is put back for those
    // that follow.
    Preferences::Instance()->Level(before);
}

// At level 3, buttons 1 to 3 are usable. Level 11 goes past the ten buttons, so all ten are open
// and nothing beyond the list is touched. With the switch off, even level 1 leaves all ten usable.
INSTANTIATE_TEST_SUITE_P(Progress, LevelStatusTest,
                         ::testing::Values(Locks{"FreshProfileOpensOnlyTheFirst", 1, true, 10, 1},
                                           Locks{"ThirdLevelReached", 3, true, 10, 3},
                                           Locks{"ProgressBeyondTheButtonsLocksNothing", 11, true, 10, 10},
                                           Locks{"UnlockedKeepsEveryButtonUsable", 1, false, 10, 10}),
                         [](const auto& param) { return std::string(param.param.name); });

// The loading bar may be a slider as well as a filled image: the level selection starts
// it at 0 either way.
TEST(LevelSelectFillBarTest, ASliderServesAsTheLoadingBar) {
    frontend::test::Stage stage;
    auto root = stage.Make("Levels");
    auto& select = root->AddComponent<LevelSelect>();
    select.Locked = false;
    for (int n = 1; n <= 10; ++n) {
        auto button = stage.Make("Level" + std::to_string(n));
        button->AddChild(stage.Make("Highlight"));
        select.LevelButtons.emplace_back(&button->AddComponent<engine::Button>());
        root->AddChild(std::move(button));
    }
    auto bar = stage.Make("Bar");
    auto& slider = bar->AddComponent<engine::Slider>();
    // Starts away from 0, so that reading 0 after the frame shows the level selection has reset
    // it.
    slider.SetValue(0.7f);
    select.FillBar = &slider;
    root->AddChild(std::move(bar));
    stage.Enter(std::move(root));
    stage.Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
}

} // namespace
