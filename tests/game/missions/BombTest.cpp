/*
 * Plays two mission props on a level stage: a bomb that the robot defuses and a bomb that passes
 * from a courier's hands to the ground. Defusing starts when the test hands a collider to
 * OnTriggerEnter; the point then hides its marker and the controls, moves the robot to its spot,
 * lowers the slider in steps and at the end takes one off the driver's Objectives. The hand-over
 * needs no trigger and runs on time alone.
 */
#include "game/missions/BombDiffusing.h"
#include "game/missions/BombPlanting.h"
#include "tests/game/missions/MissionStage.h"

#include <gtest/gtest.h>

namespace missions_test {
namespace {

// A defusing point in level 1: its marker, the spot the robot is put at, its slider.
struct BombPoint {
    explicit BombPoint(MissionStage& s, const std::string& name = "Bomb") {
        engine::World& w = s.stage.world;
        engine::GameObject& object = w.CreateObject(name, s.root);
        // Must be the first child of the bomb's object: no field points to it, and the component
        // finds it by that place.
        marker = &w.CreateObject(name + " marker", &object);
        spot = &w.CreateObject(name + " spot", s.root);
        spot->GetTransform().SetPosition({3.0f, 0.0f, 16.5f});
        slider = &w.CreateObject(name + " bar").AddComponent<engine::Slider>();
        slider->SetValueWithoutNotify(1.0f);
        bomb = &object.AddComponent<BombDiffusing>();
        bomb->des = spot;
        bomb->taskComplete = slider;
    }
    engine::GameObject* marker = nullptr;
    engine::GameObject* spot = nullptr;
    engine::Slider* slider = nullptr;
    BombDiffusing* bomb = nullptr;
};

TEST(BombDiffusingTest, OnlyTheRobotDefusesOnceInTenStepsThenOneObjectiveIsCounted) {
    MissionStage s(2);
    BombPoint point(s);
    LevelManager& driver = s.Drive();
    s.stage.Step();
    point.bomb->OnTriggerEnter(*s.truckCollider);
    // The flag is true while the point is still unused. Starting to defuse clears it, which is why
    // the contact at the end of this test counts nothing more.
    EXPECT_TRUE(point.bomb->once) << "the vehicle never defuses";
    EXPECT_TRUE(point.marker->ActiveSelf());

    s.tpsSet->SetActive(true);
    driver.Transformed = true;
    point.bomb->OnTriggerEnter(*s.robotCollider);
    EXPECT_FALSE(point.bomb->once);
    EXPECT_FALSE(point.marker->ActiveSelf());
    EXPECT_FALSE(s.tpsSet->ActiveSelf());
    EXPECT_FALSE(s.stage.controls->ActiveSelf()) << "the driver's cutscene objects are hidden";
    EXPECT_EQ(s.stage.robot->GetTransform().Position(), point.spot->GetTransform().Position());

    // Collects each new slider value while both objectives are open: 1.0, 0.9 and so on down to
    // 0.1 makes ten. The limit of 90 frames turns a defusing that never ends into a failure
    // instead of a hang.
    std::vector<float> shown;
    for (int frame = 0; frame < 90 && driver.Objectives == 2; ++frame) {
        if (shown.empty() || shown.back() != point.slider->Value())
            shown.push_back(point.slider->Value());
        s.stage.Step();
    }
    ASSERT_EQ(shown.size(), 10u) << "ten values before the objective counts";
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_NEAR(shown[i], 1.0f - 0.1f * static_cast<float>(i), 1e-5f);
    EXPECT_LT(point.bomb->val, 0.0f);
    EXPECT_EQ(driver.Objectives, 1);
    EXPECT_TRUE(s.stage.controls->ActiveSelf());

    point.bomb->OnTriggerEnter(*s.robotCollider);
    s.stage.Run(2.0);
    EXPECT_EQ(driver.Objectives, 1) << "a defusing point is used once";
}

TEST(BombDiffusingTest, TheSliderStepsAreATenthOfASecondApart) {
    MissionStage s(2);
    BombPoint point(s);
    s.Drive();
    s.stage.Step();
    point.bomb->OnTriggerEnter(*s.robotCollider);
    EXPECT_FLOAT_EQ(point.slider->Value(), 1.0f);
    // Counted from the contact, the checks fall at 0.05, 0.15, 0.95 and 1.1 s. The first step
    // therefore lies between 0.05 and 0.15, and the objective is counted between 0.95 and 1.1.
    s.stage.Run(0.05);
    EXPECT_FLOAT_EQ(point.slider->Value(), 1.0f);
    s.stage.Run(0.1);
    EXPECT_NEAR(point.slider->Value(), 0.9f, 1e-5f);
    s.stage.Run(0.8);
    EXPECT_EQ(s.stage.driver->Objectives, 2);
    s.stage.Run(0.15);
    EXPECT_EQ(s.stage.driver->Objectives, 1);
}

// The controls come back when the level goes on, and only then.
struct ControlsCase {
    int objectives;
    bool shownAfter;
};
class DefusingControls : public ::testing::TestWithParam<ControlsCase> {};

TEST_P(DefusingControls, TheRobotsControlsComeBackWhileObjectivesRemain) {
    MissionStage s(GetParam().objectives);
    BombPoint point(s);
    LevelManager& driver = s.Drive();
    s.stage.Step();
    s.tpsSet->SetActive(true);
    driver.Transformed = true;
    point.bomb->OnTriggerEnter(*s.robotCollider);
    EXPECT_FALSE(s.tpsSet->ActiveSelf());
    s.stage.Run(1.2);
    EXPECT_EQ(driver.Objectives, GetParam().objectives - 1);
    EXPECT_EQ(s.tpsSet->ActiveSelf(), GetParam().shownAfter);
}

// Defusing takes one off, so 2 and 3 leave something to do and the controls return. With 1 the
// count reaches 0 and they stay hidden.
INSTANTIATE_TEST_SUITE_P(Cases, DefusingControls,
                         ::testing::Values(ControlsCase{2, true}, ControlsCase{3, true},
                                           ControlsCase{1, false}));

TEST(BombPlantingTest, TheBombChangesHandsOnceThreeSecondsAfterStartAndNeverBack) {
    MissionStage s(1);
    engine::World& w = s.stage.world;
    engine::GameObject& props = w.CreateObject("Courier", s.root);
    auto& planting = props.AddComponent<BombPlanting>();
    engine::GameObject& inHands = w.CreateObject("In hands", &props);
    engine::GameObject& onGround = s.Hidden("On ground", s.root);
    planting.bombInHands = &inHands;
    planting.bombOnGround = &onGround;
    // Both references are set before this call, as the three seconds run from the start of the
    // level. The checks at 2.9 and 3.05 s lie on either side of them.
    s.Drive();
    s.stage.Run(2.9);
    EXPECT_TRUE(inHands.ActiveSelf());
    EXPECT_FALSE(onGround.ActiveSelf());
    s.stage.Run(0.15);
    EXPECT_FALSE(inHands.ActiveSelf());
    EXPECT_TRUE(onGround.ActiveSelf());
    // Shown again by hand, so a second hand-over in the next five seconds would be seen hiding it.
    inHands.SetActive(true);
    s.stage.Run(5.0);
    EXPECT_TRUE(inHands.ActiveSelf()) << "the hand-over happens once";
}

} // namespace
} // namespace missions_test
