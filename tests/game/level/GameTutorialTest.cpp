/*
 * Plays a three-message tutorial inside a level and follows it to the level's completion. The
 * fixture hangs a hidden panel and its messages under level 1 before Drive starts that level.
 * Tests then answer with ShowInstruction, let time pass, and read which message shows and what the
 * level driver has counted.
 */
#include "game/level/GameTutorial.h"

#include "tests/game/level/LevelStage.h"

#include <gtest/gtest.h>

namespace {

using level_test::LevelStage;

// Level 1 is a tutorial of three messages, its one objective.
class GameTutorialTest : public ::testing::Test {
protected:
    // The second, empty level keeps level 1 from being the last, so that completing it shows the
    // ordinary completion panel and not the final one.
    GameTutorialTest() : stage_({{.objective = 1, .coins = 75}, {}}) {
        engine::GameObject& level = *stage_.levelObjects[0].root;
        panel_ = &stage_.world.CreateObject("MsgPanel", &level);
        // Panel and messages start hidden, so whatever shows later was shown by the tutorial.
        panel_->SetActive(false);
        tutorial_ = &stage_.world.CreateObject("Tutorial", &level).AddComponent<GameTutorial>();
        for (int i = 1; i <= 3; ++i) {
            engine::GameObject& message = stage_.world.CreateObject("Message " + std::to_string(i), panel_);
            message.SetActive(false);
            messages_.push_back(&message);
            // The order of this list is the order of the answers: Instruction[0] is message 1.
            tutorial_->Instruction.emplace_back(&message);
        }
        tutorial_->MsgPanel = panel_;
    }

    // The message on show, from 1, or 0 when none is.
    int Shown() const {
        if (!panel_->ActiveSelf())
            return 0;
        int shown = 0;
        // More than one visible message gives -1, which matches no expected value. With messages 1
        // and 2 active, `shown` goes from 0 to 1 and then to -1, where further ones leave it.
        for (std::size_t i = 0; i < messages_.size(); ++i)
            if (messages_[i]->ActiveSelf())
                shown = shown == 0 ? static_cast<int>(i) + 1 : -1;
        return shown;
    }

    // Declared first, as its world owns the objects that the pointers below refer to.
    LevelStage stage_;
    engine::GameObject* panel_ = nullptr;
    GameTutorial* tutorial_ = nullptr;
    std::vector<engine::GameObject*> messages_;
};

TEST_F(GameTutorialTest, MessagesAreAnsweredInOrderWith3sBetweenThemAndCountAsOneObjective) {
    LevelManager& driver = stage_.Drive(1);
    EXPECT_EQ(Shown(), 1) << "the first message comes with the level";
    EXPECT_TRUE(tutorial_->nextMsg);
    EXPECT_EQ(tutorial_->x, 1);

    tutorial_->ShowInstruction(2);
    EXPECT_EQ(Shown(), 1) << "answers out of order do nothing";
    EXPECT_EQ(tutorial_->x, 1);

    tutorial_->ShowInstruction(1);
    EXPECT_EQ(Shown(), 0);
    EXPECT_FALSE(tutorial_->nextMsg);
    EXPECT_EQ(tutorial_->x, 2);
    tutorial_->ShowInstruction(2);
    EXPECT_EQ(tutorial_->x, 2) << "an answer during the pause does nothing";

    // Readings at 2.9 and 3.1 s enclose the 3 s pause from both sides.
    stage_.Run(2.9);
    EXPECT_EQ(Shown(), 0);
    stage_.Run(0.2);
    EXPECT_EQ(Shown(), 2);
    EXPECT_TRUE(tutorial_->nextMsg);

    tutorial_->ShowInstruction(2);
    stage_.Run(3.1);
    ASSERT_EQ(Shown(), 3);
    tutorial_->ShowInstruction(3);
    EXPECT_EQ(Shown(), 0);
    // The last answer has a pause too: the objective is counted when it ends, not at the answer.
    stage_.Run(2.9);
    EXPECT_EQ(driver.Objectives, 1);
    EXPECT_FALSE(stage_.completeSound->ActiveSelf());
    stage_.Run(0.2);
    EXPECT_EQ(driver.Objectives, 0);
    EXPECT_TRUE(stage_.completeSound->ActiveSelf()) << "the driver's check ran";

    // A repeated answer and one past the last message must both be ignored. The 4 s also cover the
    // wait before the completion panel, and 75 coins show that the level paid once.
    tutorial_->ShowInstruction(3);
    tutorial_->ShowInstruction(4);
    stage_.Run(4.0);
    EXPECT_EQ(driver.Objectives, 0) << "the tutorial never repeats its objective";
    EXPECT_TRUE(stage_.levelComplete->ActiveSelf());
    EXPECT_EQ(stage_.Profile().Coins(), 75);
}

TEST_F(GameTutorialTest, AnAnswerLetsAFrozenGameRunAgain) {
    LevelManager& driver = stage_.Drive(1);
    driver.PauseGame();
    // The time scale is read after a step here and again below, once the pause or the answer has
    // had a frame to take effect.
    stage_.Step();
    ASSERT_EQ(stage_.world.Time().timeScale, 0.0f);
    tutorial_->ShowInstruction(1);
    stage_.Step();
    EXPECT_EQ(stage_.world.Time().timeScale, 1.0f);
}

TEST(GameTutorialEmptyTest, ATutorialWithoutMessagesSaysSo) {
    engine::World world;
    GameTutorial& tutorial = world.CreateObject("Tutorial").AddComponent<GameTutorial>();
    world.Frame(level_test::Frame);
    EXPECT_TRUE(world.Log().Contains("GameTutorial on 'Tutorial': Instruction is empty"));
    EXPECT_FALSE(tutorial.nextMsg);
    // With nothing to show, an answer must not reach into the empty list.
    tutorial.ShowInstruction(1);
    EXPECT_EQ(tutorial.x, 0);
}

} // namespace
