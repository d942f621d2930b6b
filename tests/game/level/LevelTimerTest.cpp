/*
 * Checks the level countdown against simulated time: its ticks, its display, the warning near the
 * end, the loss at zero, and how completion and pause affect it. Drive dismisses the instruction
 * and so releases the timer; Run then passes a number of seconds. The first tick comes with the
 * first frame and the others a second apart, so most runs stop about half a second between ticks,
 * where a frame more or less cannot change the display.
 */
#include "tests/game/level/LevelStage.h"

#include <gtest/gtest.h>

namespace {

using level_test::LevelStage;

bool Red(const engine::Text& text) {
    return text.color == engine::Color::Red();
}

TEST(LevelTimerTest, ACountdownFrom20TurnsRedAt15AndIsLostAt0) {
    LevelStage stage({{}, {}, {.objective = 1, .timeBased = true, .time = 20.0f, .spot = true}});
    LevelManager& driver = stage.Drive(3);
    stage.Step();
    EXPECT_EQ(stage.timerText->text, "00:19") << "the first tick comes at once";
    EXPECT_FALSE(Red(*stage.timerText));

    stage.Run(3.5);
    EXPECT_EQ(stage.timerText->text, "00:16");
    EXPECT_FALSE(Red(*stage.timerText));
    EXPECT_FALSE(stage.countdownSound->ActiveSelf());

    stage.Run(1.0);
    EXPECT_EQ(stage.timerText->text, "00:15");
    EXPECT_TRUE(Red(*stage.timerText));
    EXPECT_TRUE(stage.countdownSound->ActiveSelf());

    stage.Run(14.0);
    EXPECT_EQ(stage.timerText->text, "00:01");
    EXPECT_EQ(stage.Session().GameStatus, "");

    stage.Run(1.0);
    EXPECT_EQ(stage.timerText->text, "00:00");
    EXPECT_EQ(stage.Session().GameStatus, GameManager::LostStatus);
    EXPECT_FALSE(stage.countdownSound->ActiveSelf());
    EXPECT_TRUE(stage.failedSound->ActiveSelf());
    EXPECT_TRUE(stage.SourceOf(*stage.failedSound).Enabled());
    EXPECT_TRUE(stage.levelObjects[2].spot->ActiveSelf())
        << "a time-out with one objective left shows the spot";
    // The loss is recorded and heard at once, but the panel follows only after a delay.
    EXPECT_FALSE(stage.levelFailed->ActiveSelf());

    stage.Run(2.1);
    EXPECT_TRUE(stage.levelFailed->ActiveSelf());
    EXPECT_FALSE(stage.levelComplete->ActiveSelf());
    EXPECT_EQ(stage.CountEvents("LevelFailed_3"), 1);
    EXPECT_EQ(stage.Requested(), std::vector<int>{3});
    EXPECT_EQ(stage.Profile().Coins(), 0);

    stage.Run(3.0);
    EXPECT_FLOAT_EQ(driver.LevelTime, 0.0f) << "the result panel stopped the timer";
}

TEST(LevelTimerTest, ACountdownThatIsNotWholePassesZeroAndIsNeverLostByTime) {
    // Such a level is refused at load; set here behind the check, the timer shows why.
    LevelStage stage({{.objective = 1, .timeBased = true, .time = 20.0f}});
    // Play leaves the instruction up, so LevelTime can be replaced before the timer starts.
    LevelManager& driver = stage.Play(1);
    driver.LevelTime = 2.5f;
    driver.HideInstruction();
    stage.Run(6.0);
    EXPECT_EQ(stage.timerText->text, "00:00");
    // The count goes 2.5, 1.5, 0.5, -0.5 and stops there. It is never exactly 0, so no loss
    // follows, although the display reads 00:00.
    EXPECT_FLOAT_EQ(driver.LevelTime, -0.5f);
    EXPECT_EQ(stage.Session().GameStatus, "");
    EXPECT_FALSE(stage.failedSound->ActiveSelf());
    EXPECT_FALSE(stage.levelFailed->ActiveSelf());
}

TEST(LevelTimerTest, CompletingTheLastObjectiveStopsTheCountAndKeepsTheDisplay) {
    LevelStage stage({{.objective = 1, .timeBased = true, .time = 20.0f}, {}});
    LevelManager& driver = stage.Drive(1);
    // Five ticks, at about 0 to 4 seconds, take 20 down to 15.
    stage.Run(4.5);
    ASSERT_EQ(stage.timerText->text, "00:15");
    driver.Objectives -= 1;
    driver.OnLevelCheck();
    // The result panel is still missing after 1.5 seconds and present after 2.1, while the count
    // stands still from the completion on.
    stage.Run(1.5);
    EXPECT_EQ(stage.timerText->text, "00:15");
    EXPECT_FLOAT_EQ(driver.LevelTime, 15.0f);
    EXPECT_FALSE(stage.levelComplete->ActiveSelf());
    stage.Run(0.6);
    EXPECT_TRUE(stage.levelComplete->ActiveSelf());
    EXPECT_FALSE(stage.countdownSound->ActiveSelf());
    // More than the 15 seconds left, so a timer still running would have lost the level by now.
    stage.Run(20.0);
    EXPECT_EQ(stage.timerText->text, "00:15");
    EXPECT_EQ(stage.Session().GameStatus, "");
}

TEST(LevelTimerTest, PauseHoldsTheCountdownAndResumeGoesOn) {
    LevelStage stage({{.objective = 1, .timeBased = true, .time = 20.0f}});
    LevelManager& driver = stage.Drive(1);
    // Three ticks have passed, and the next is half a second away. The pause keeps that remainder,
    // so one second after resuming brings exactly one more tick, from 17 to 16.
    stage.Run(2.5);
    ASSERT_EQ(stage.timerText->text, "00:17");
    driver.PauseGame();
    EXPECT_EQ(stage.Requested(), std::vector<int>{2});
    EXPECT_TRUE(stage.audio->Paused());
    stage.Run(10.0);
    EXPECT_EQ(stage.world.Time().timeScale, 0.0f);
    EXPECT_EQ(stage.timerText->text, "00:17");
    driver.ResumeGame();
    EXPECT_FALSE(stage.audio->Paused());
    stage.Run(1.0);
    EXPECT_EQ(stage.world.Time().timeScale, 1.0f);
    EXPECT_EQ(stage.timerText->text, "00:16");
}

} // namespace
