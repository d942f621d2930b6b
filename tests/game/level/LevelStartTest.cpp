/*
 * Checks what happens between opening a gameplay scene and the moment the player can drive. Each
 * test describes its levels to a LevelStage, opens the scene through Play, Drive or Open, and then
 * reads object states, recorded events, ad calls and log lines. The cases cover the frozen
 * instruction panel, the choice of level, the timer panel, cutscenes, the textures of the chosen
 * robot and the refusal of unplayable levels. Session values have to be set after the stage is
 * constructed, because its constructor resets them, and before the frame that runs the driver's
 * start step.
 */
#include "game/core/StoredKeys.h"
#include "tests/game/level/LevelStage.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using level_test::LevelSpec;
using level_test::LevelStage;

// Looks for the text inside single lines, so a message only has to contain it. The const_cast is
// there because Log() is called on a non-const world; the lines are only read.
bool LogHas(const engine::World& world, const std::string& text) {
    for (const auto& line : const_cast<engine::World&>(world).Log().Lines())
        if (line.text.find(text) != std::string::npos)
            return true;
    return false;
}

// Follows one start in two halves: everything before the button is pressed, with time and sound
// stopped, and then the release by HideInstruction, which places the vehicle.
TEST(LevelStartTest, ALevelWithoutCutsceneShowsItsInstructionInTheFirstFrameFrozen) {
    // The second level is there only to show that it stays switched off.
    LevelStage stage({{.objective = 2, .coins = 50}, {}});
    LevelManager& driver = stage.Play(1);

    EXPECT_TRUE(stage.levelObjects[0].root->ActiveSelf());
    EXPECT_FALSE(stage.levelObjects[1].root->ActiveSelf());
    EXPECT_TRUE(stage.instructionPanel->ActiveSelf());
    EXPECT_EQ(stage.instructionText->text, "Instruction of Level 1");
    EXPECT_FALSE(stage.vehicle->ActiveSelf()) << "the vehicle waits for the panel's button";
    EXPECT_TRUE(stage.audio->Paused());
    EXPECT_EQ(driver.Objectives, 2);
    EXPECT_FALSE(driver.isTimerEnabled);
    EXPECT_FALSE(stage.timerPanel->ActiveSelf());
    EXPECT_EQ(stage.renderTexture.ReleaseCount(), 1);
    EXPECT_EQ(stage.events->Events(), std::vector<std::string>{"LevelStarted_1"});
    // The count is asserted first because the two lines after it index into the list. The order is
    // checked as well: the large banner goes before the new banner is requested.
    ASSERT_EQ(stage.ads->Calls().size(), 2u);
    EXPECT_EQ(stage.ads->Calls()[0].call, "DismissLargeBanner");
    EXPECT_EQ(stage.ads->Calls()[1], adsdk::AdCall::Banner(0));
    EXPECT_EQ(level_test::SharedStore().GetInt(StoredKeys::LevelStart, 0), 1);
    // The frozen time scale is read one frame after the start step.
    stage.Step();
    EXPECT_EQ(stage.world.Time().timeScale, 0.0f);

    // These 60 frames pass in real time only. The panel must outlast them, since the button and
    // not the clock ends the wait.
    stage.Run(1.0);
    driver.HideInstruction();
    stage.Step();
    EXPECT_FALSE(stage.instructionPanel->ActiveSelf());
    EXPECT_FALSE(stage.audio->Paused());
    EXPECT_EQ(stage.world.Time().timeScale, 1.0f);
    ASSERT_TRUE(stage.vehicle->ActiveSelf());
    const engine::Vector3 at = stage.vehicle->GetTransform().Position();
    const engine::Vector3 spawn = stage.levelObjects[0].spawn->GetTransform().Position();
    // Level 1 spawns at (10, 0.5, -3), turned 90 degrees about y; the vehicle must take over both
    // position and heading.
    EXPECT_FLOAT_EQ(at.x, spawn.x);
    EXPECT_FLOAT_EQ(at.y, spawn.y);
    EXPECT_FLOAT_EQ(at.z, spawn.z);
    EXPECT_NEAR(stage.vehicle->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(stage.map->target, stage.vehicle);
}

TEST(LevelStartTest, ALevelStartEmptiesTheLostFlagAndReportsTheLevelNumberInDecimal) {
    // Seven plain levels, so that number 7 exists and is not refused.
    std::vector<LevelSpec> specs(7);
    LevelStage stage(specs);
    // Imitates a lost round left over from before. It is set after the stage is built, as the
    // constructor would wipe it.
    GameManager::Instance()->GameStatus = GameManager::LostStatus;
    stage.Play(7);
    EXPECT_EQ(stage.Session().GameStatus, "");
    EXPECT_EQ(stage.events->Events(), std::vector<std::string>{"LevelStarted_7"});
}

TEST(LevelStartTest, OpenedWithNoLevelChosenInThisRunItPlaysItsStartLevel) {
    LevelStage stage({{}, {}});
    // SessionStatus is left at its fresh value, so this 2 must not count as a choice. Open is used
    // in place of Play, which would set the status to 1. The driver falls back to StartLevel and
    // writes that 1 over CurrentLevel.
    GameManager::Instance()->CurrentLevel = 2;
    LevelManager& driver = stage.Open();
    stage.Step();
    EXPECT_EQ(driver.StartLevel, 1);
    EXPECT_EQ(driver.Current, 1);
    EXPECT_EQ(stage.Session().CurrentLevel, 1);
    EXPECT_TRUE(stage.levelObjects[0].root->ActiveSelf());
}

TEST(LevelStartTest, ATimeBasedLevelShowsTheTimerPanel) {
    LevelStage stage({{}, {.timeBased = true, .time = 20.0f}});
    LevelManager& driver = stage.Drive(2);
    EXPECT_TRUE(driver.isTimerEnabled);
    EXPECT_TRUE(stage.timerPanel->ActiveSelf());
    // No frame has run since the dismissal, so the first tick has not yet taken a second off the
    // 20.
    EXPECT_FLOAT_EQ(driver.LevelTime, 20.0f);
}

TEST(LevelStartTest, ALevelWithoutCountdownHidesTheTimerPanelAndNeverStartsTheTimer) {
    LevelStage stage({{}, {}});
    // The stage creates this panel hidden, so it is shown first; otherwise the check below would
    // pass even if the driver did nothing.
    stage.timerPanel->SetActive(true);
    LevelManager& driver = stage.Drive(1);
    // Three seconds would be enough for several ticks, had a timer been started.
    stage.Run(3.0);
    EXPECT_FALSE(driver.isTimerEnabled);
    EXPECT_FALSE(stage.timerPanel->ActiveSelf());
    EXPECT_EQ(stage.timerText->text, "");
    EXPECT_FLOAT_EQ(driver.LevelTime, 0.0f);
}

TEST(LevelStartTest, ACutsceneHidesControlsAndPickPointForItsLengthThenShowsTheInstruction) {
    LevelStage stage({{}, {.cutscene = true, .cutsceneTime = 3.0f, .towJob = true}});
    stage.Play(2);
    const auto& level = stage.levelObjects[1];
    // Evaluates all five objects anew at each call, so the same condition can be checked at the
    // start and again just before the end.
    auto hiddenForCutscene = [&] {
        return level.cutscene->ActiveSelf() && !stage.controls->ActiveSelf() &&
               !level.pickPoint->ActiveSelf() && !level.hiddenInCutscene->ActiveSelf() &&
               !stage.instructionPanel->ActiveSelf();
    };
    EXPECT_TRUE(hiddenForCutscene());
    EXPECT_FALSE(stage.audio->Paused());
    // Play has already run one frame, so this reaches 175 frames or about 2.92 seconds, just short
    // of the cutscene's 3. The next 0.2 seconds bring it to about 3.12 and past the end.
    stage.Run(2.9);
    EXPECT_TRUE(hiddenForCutscene());
    stage.Run(0.2);
    EXPECT_FALSE(level.cutscene->ActiveSelf());
    EXPECT_TRUE(stage.controls->ActiveSelf());
    EXPECT_TRUE(level.pickPoint->ActiveSelf());
    EXPECT_TRUE(level.hiddenInCutscene->ActiveSelf());
    EXPECT_TRUE(stage.instructionPanel->ActiveSelf());
    // The end of the cutscene leads to the instruction and not straight to driving, so the vehicle
    // still waits.
    EXPECT_FALSE(stage.vehicle->ActiveSelf());
}

TEST(LevelStartTest, ACutsceneLevelWithoutTowJobStillReachesItsInstruction) {
    // The level has no pick point to hide or bring back, and the end of the cutscene must get past
    // that to the panel.
    LevelStage stage({{.cutscene = true, .cutsceneTime = 1.0f}});
    stage.Play(1);
    stage.Run(1.2);
    EXPECT_TRUE(stage.instructionPanel->ActiveSelf());
}

// One row of the texture test: the selection made, the texture names expected on the three
// materials, and whether a log line about missing textures is due.
struct RobotCase {
    bool usingBusSelection;
    int robot;
    const char* truck; // expected texture names, or null: the materials keep their own
    const char* robotTexture;
    const char* body;
    bool error;
};

std::ostream& operator<<(std::ostream& out, const RobotCase& c) {
    return out << "robot " << c.robot << (c.usingBusSelection ? "" : " without bus selection");
}

// Carries only the parameter; each case builds its own stage.
class SpawnTexturesTest : public ::testing::TestWithParam<RobotCase> {};

TEST_P(SpawnTexturesTest, TheChosenRobotDecidesTheSharedMaterialsTextures) {
    const RobotCase& c = GetParam();
    LevelStage stage({LevelSpec{}});
    engine::Texture own;
    own.SetName("scene's own");
    // Gives every material a known texture beforehand, so "left alone" can be told apart from "set
    // to nothing".
    for (auto& m : stage.materials)
        m->SetMainTexture(&own);
    GameManager::Instance()->vehicleSelected = c.robot;
    GameManager::Instance()->SessionStatus = 1;
    LevelManager& driver = stage.Open();
    // Open has just switched this on, so the case's value is set after it and before the frame
    // that runs the start step.
    driver.usingBusSelection = c.usingBusSelection;
    stage.Step();
    driver.HideInstruction();

    auto name = [](const engine::Material& m) {
        return m.MainTexture() ? m.MainTexture()->Name() : "none";
    };
    EXPECT_EQ(name(*stage.materials[0]), c.truck ? c.truck : "scene's own");
    EXPECT_EQ(name(*stage.materials[1]), c.robotTexture ? c.robotTexture : "scene's own");
    EXPECT_EQ(name(*stage.materials[2]), c.body ? c.body : "scene's own");
    // Checked in both directions: the line must appear for a robot without textures and must be
    // absent otherwise.
    EXPECT_EQ(LogHas(stage.world, "robot " + std::to_string(c.robot) + " has no textures"), c.error);
    EXPECT_TRUE(stage.vehicle->ActiveSelf()) << "the player is placed whatever the textures";
}

// The stage holds four texture sets, so 1 and 4 are the limits of the valid range, while 0 and 5
// lie just outside and are logged. Robot 3 without bus selection leaves the materials alone and is
// no error.
INSTANTIATE_TEST_SUITE_P(Robots, SpawnTexturesTest,
                         ::testing::Values(RobotCase{true, 1, "truck 1", "robot 1", "body 1", false},
                                           RobotCase{true, 3, "truck 3", "robot 3", "body 3", false},
                                           RobotCase{true, 4, "truck 4", "robot 4", "body 4", false},
                                           RobotCase{false, 3, nullptr, nullptr, nullptr, false},
                                           RobotCase{true, 5, nullptr, nullptr, nullptr, true},
                                           RobotCase{true, 0, nullptr, nullptr, nullptr, true}));

// The level asked for, the countdown given to level 2, and a piece of the log line that explains
// the refusal.
struct RefusalCase {
    int level;
    float secondLevelTime;
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c) {
    return out << "level " << c.level << ", level 2 time " << c.secondLevelTime;
}

class LevelRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LevelRefusalTest, AnUnplayableLevelIsLoggedAndNotStarted) {
    const RefusalCase& c = GetParam();
    // Only levels 1 to 3 exist, and level 2 alone has a countdown whose value the case can spoil.
    LevelStage stage({{}, {.timeBased = true, .time = c.secondLevelTime}, {}});
    LevelManager& driver = stage.Play(c.level);
    stage.Step(5);

    EXPECT_TRUE(LogHas(stage.world, c.message)) << c.message;
    for (const auto& level : stage.levelObjects)
        EXPECT_FALSE(level.root->ActiveSelf());
    EXPECT_FALSE(stage.instructionPanel->ActiveSelf());
    EXPECT_TRUE(stage.events->Events().empty());
    EXPECT_TRUE(stage.ads->Calls().empty());
    // A refused level must not freeze the game, since no panel would be there to release it.
    EXPECT_EQ(stage.world.Time().timeScale, 1.0f);

    // Whatever reaches the driver afterwards finds no level to end.
    driver.Objectives = 0;
    driver.OnLevelCheck();
    // Longer than the pause of about two seconds that comes before a result panel, so a late
    // completion or its coins would show up here.
    stage.Run(3.0);
    EXPECT_FALSE(stage.levelComplete->ActiveSelf());
    EXPECT_EQ(stage.Profile().Coins(), 0);
}

// The first two rows ask for numbers outside 1 to 3 with a valid time of 20. The last two cause
// the same refusal with 20.5, once for the reason and once for the consequence.
INSTANTIATE_TEST_SUITE_P(Levels, LevelRefusalTest,
                         ::testing::Values(RefusalCase{9, 20.0f, "level 9 does not exist"},
                                           RefusalCase{0, 20.0f, "level 0 does not exist"},
                                           RefusalCase{2, 20.5f,
                                                       "level 2: LevelTime 20.5 is not a whole number"},
                                           RefusalCase{2, 20.5f, "level 2 is refused and not started"}));

TEST(LevelRefusalTest, ABadRecordOfAnotherLevelIsLoggedWhileTheChosenOnePlays) {
    // The records of all levels are checked on opening, so 7.25 in level 2 is logged, yet it must
    // not stop level 1.
    LevelStage stage({{}, {.timeBased = true, .time = 7.25f}});
    stage.Play(1);
    EXPECT_TRUE(LogHas(stage.world, "level 2: LevelTime 7.25"));
    EXPECT_TRUE(stage.instructionPanel->ActiveSelf());
    EXPECT_EQ(stage.events->Events(), std::vector<std::string>{"LevelStarted_1"});
}

} // namespace
