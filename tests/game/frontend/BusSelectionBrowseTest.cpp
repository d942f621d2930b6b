/*
 * Tests the left and right arrows of the robot selection screen. SetUp builds a selection with as
 * many robots as the case asks for, each with a display model and a details panel, and lets it
 * start in a world. The test then presses the arrows one by one and checks after each that the
 * static robot number, the component's index and the visible objects agree.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/BusSelection.h"
#include "tests/game/frontend/FrontendStage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The arrows' steps from the scene's start (robot 1 on show) and where each one lands.
struct Browse {
    const char* name;
    int robots;
    std::string arrows;     // 'L' left, 'R' right
    std::vector<int> shown; // robot number on show after each arrow
};

class BusSelectionBrowseTest : public ::testing::TestWithParam<Browse> {
protected:
    void SetUp() override {
        // Built detached, so the component has its lists and references filled before it starts.
        auto root = stage_.Make("Selection");
        auto add = [&](const std::string& name) -> engine::GameObject& {
            auto child = stage_.Make(name);
            return root->AddChild(std::move(child));
        };
        selection_ = &root->AddComponent<BusSelection>();
        // Robot n goes to index n - 1 in each list, and only robot 1 begins visible, as in the
        // scene. The raw pointers in buses_ and specs_ let the test look at the objects without
        // going through the component.
        for (int n = 1; n <= GetParam().robots; ++n) {
            engine::GameObject& bus = add("Bus" + std::to_string(n));
            engine::GameObject& panel = add("Details" + std::to_string(n));
            bus.SetActive(n == 1);
            panel.SetActive(n == 1);
            buses_.push_back(&bus);
            specs_.push_back(&panel);
            selection_->buses.emplace_back(&bus);
            selection_->specs.emplace_back(&panel);
            selection_->prices.push_back(100 * n);
        }
        // The test checks none of the objects from here on; they fill the component's other fields
        // before it starts.
        selection_->lockImage = &add("Lock");
        selection_->buyButton = &add("Buy");
        selection_->playButton = &add("Select");
        selection_->vehiclePrice = &add("PriceTag");
        selection_->notEnoughCoins = &add("NotEnough");
        selection_->Load_Screen = &add("Loading");
        selection_->totalEarning = &add("Coins").AddComponent<engine::Text>();
        selection_->price = &add("Price").AddComponent<engine::Text>();
        selection_->FillBar = &add("Bar").AddComponent<engine::Image>();
        // The world takes ownership of the whole tree here, while the pointers kept above go on
        // being used. The frame that follows lets the component start before an arrow is pressed.
        stage_.Enter(std::move(root));
        stage_.Frame();
    }

    // Which display models and panels are shown, as robot numbers.
    std::vector<int> Shown(const std::vector<engine::GameObject*>& objects) const {
        std::vector<int> shown;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->ActiveSelf())
                shown.push_back(static_cast<int>(i) + 1);
        return shown;
    }

    frontend::test::Stage stage_;
    BusSelection* selection_ = nullptr;
    std::vector<engine::GameObject*> buses_;
    std::vector<engine::GameObject*> specs_;
};

TEST_P(BusSelectionBrowseTest, ArrowsWrapRoundAndShowOnlyTheRobotOnShow) {
    const Browse& browse = GetParam();
    // The number is static and outlives each case, so the start of a scene must bring it back to
    // 1. The first case ends on robot 4; if that carried over, the next one would begin there and
    // land on the wrong robots.
    ASSERT_EQ(BusSelection::vehcileNumber, 1);
    // The loop indexes both lists with the same i, so they must be equally long.
    ASSERT_EQ(browse.arrows.size(), browse.shown.size());
    for (std::size_t i = 0; i < browse.arrows.size(); ++i) {
        if (browse.arrows[i] == 'L')
            selection_->LeftFun();
        else
            selection_->RightFun();
        const int robot = browse.shown[i];
        SCOPED_TRACE("after arrow " + std::to_string(i + 1) + " '" + browse.arrows[i] + "'");
        EXPECT_EQ(BusSelection::vehcileNumber, robot);
        // Robots are numbered from 1 and the index from 0, so robot 4 is index 3.
        EXPECT_EQ(selection_->activeObjectIdx, robot - 1);
        // Comparing the whole list also catches a previous robot left visible or none shown at
        // all.
        EXPECT_EQ(Shown(buses_), std::vector<int>{robot});
        EXPECT_EQ(Shown(specs_), std::vector<int>{robot});
    }
}

// The seam case with five robots goes left from 1 to 5, right to 1, right to 2 and left to 1
// again. With a single robot both arrows lead back to robot 1, which must stay visible although it
// is both the old and the new choice.
INSTANTIATE_TEST_SUITE_P(Arrows, BusSelectionBrowseTest,
                         ::testing::Values(Browse{"LeftFromTheFirstShowsTheLast", 4, "L", {4}},
                                           Browse{"RightFromTheLastShowsTheFirst", 4, "RRRR", {2, 3, 4, 1}},
                                           Browse{"LeftAllTheWayRound", 4, "LLLL", {4, 3, 2, 1}},
                                           Browse{"BackAndForthAcrossTheSeam", 5, "LRRL", {5, 1, 2, 1}},
                                           Browse{"OneRobotStaysOnShow", 1, "LR", {1, 1}}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
