/*
 * Ends levels by win or by death and checks what follows: sounds, result panel, coins, unlocked
 * level, logged events and requested placements. Each case builds a LevelStage from level specs,
 * starts one level with Drive and ends it through MeetObjective or Die, both of which change the
 * state first and then call the driver's check. The result comes 2 s after a winning check, so the
 * time a test lets pass decides which side of that wait it sees.
 */
#include "game/core/StoredKeys.h"
#include "tests/game/level/LevelStage.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace {

using level_test::LevelSpec;
using level_test::LevelStage;

// Lowers the objective count by one and asks for the check, as every mission object does.
void MeetObjective(LevelManager& driver) {
    // The count has to change before the check that reads it. Nothing stops it at 0: called again
    // after a win, this takes it from 0 to -1, which some cases below do on purpose.
    driver.Objectives -= 1;
    driver.OnLevelCheck();
}

// Marks the game as lost and asks for the same check as a met objective does; the objective count
// stays as it is.
void Die(LevelManager& driver) {
    GameManager::Instance()->GameStatus = GameManager::LostStatus;
    driver.OnLevelCheck();
}

TEST(LevelOutcomeTest, AWinStopsTheSoundsPlaysTheCompletionSoundAndShowsThePanel2sLater) {
    // A second level follows, so that level 1 is not the last and its win leads to the ordinary
    // completion panel.
    LevelStage stage({{.objective = 1, .coins = 250}, {}});
    LevelManager& driver = stage.Drive(1);
    stage.Step();
    // Proves the music was on, so finding it off after the win means that the win stopped it.
    ASSERT_TRUE(stage.music->Enabled());
    MeetObjective(driver);
    EXPECT_FALSE(stage.music->Enabled());
    // The list holds the music alone: the completion sound must not be among the sources that get
    // stopped. The size is asserted first because the next line reads element 0.
    ASSERT_EQ(driver.allAudioSource.size(), 1u);
    EXPECT_EQ(driver.allAudioSource[0], stage.music);
    EXPECT_TRUE(stage.completeSound->ActiveSelf());
    EXPECT_TRUE(stage.SourceOf(*stage.completeSound).Enabled());

    // Readings at 1.9 and 2.1 s enclose the wait. The coins are paid at its end together with the
    // panel, not at the winning check.
    stage.Run(1.9);
    EXPECT_FALSE(stage.levelComplete->ActiveSelf());
    EXPECT_EQ(stage.Profile().Coins(), 0);
    stage.Run(0.2);
    EXPECT_TRUE(stage.levelComplete->ActiveSelf());
    EXPECT_EQ(stage.levelCoins->text, "250");
    EXPECT_EQ(stage.CountEvents("LevelCompleted_1"), 1);
    EXPECT_EQ(stage.Requested(), std::vector<int>{4});
    EXPECT_EQ(stage.world.Time().timeScale, 1.0f) << "the game runs on behind the result panel";
}

struct SpotCase {
    int objective;
    // Objectives met one after the other, each followed by its own check.
    int met;
    bool spotShown;
};

// Lets GoogleTest name the case in words when it fails; without such an operator it would print
// the struct's bytes.
std::ostream& operator<<(std::ostream& out, const SpotCase& c) {
    return out << c.objective << " objectives, " << c.met << " met";
}

class SpotTest : public ::testing::TestWithParam<SpotCase> {};

TEST_P(SpotTest, TheSpotShowsOnlyAtACheckWithExactlyOneObjectiveLeft) {
    const SpotCase& c = GetParam();
    LevelStage stage({{.objective = c.objective, .spot = true}});
    LevelManager& driver = stage.Drive(1);
    for (int i = 0; i < c.met; ++i)
        MeetObjective(driver);
    EXPECT_EQ(stage.levelObjects[0].spot->ActiveSelf(), c.spotShown)
        << c.objective << " objectives, " << c.met << " met";
}

// With 1 objective the first check already finds 0 left, so the spot never shows. With 2, the
// first check finds 1 left and shows it, and the second check does not hide it again. With 3 it
// takes two met objectives to get there.
INSTANTIATE_TEST_SUITE_P(Objectives, SpotTest,
                         ::testing::Values(SpotCase{1, 1, false}, SpotCase{2, 1, true}, SpotCase{3, 1, false},
                                           SpotCase{3, 2, true}, SpotCase{2, 2, true}));

struct PaymentCase {
    int level;    // the level completed, of five
    int unlocked; // the profile's Level before
    int coinsBefore;
    // One more than before only if the completed level was the highest open one and is not the
    // last.
    int unlockedAfter;
    bool finalPanel;
};

std::ostream& operator<<(std::ostream& out, const PaymentCase& c) {
    return out << "level " << c.level << " completed with level " << c.unlocked << " open";
}

class PaymentTest : public ::testing::TestWithParam<PaymentCase> {};

TEST_P(PaymentTest, ACompletedLevelPaysItsCoinsAndUnlocksOnlyFromTheHighestOpenLevel) {
    const PaymentCase& c = GetParam();
    std::vector<LevelSpec> specs;
    // Each level pays a different amount, so the coins also tell which level was paid: level 4
    // gives 400.
    for (int i = 1; i <= 5; ++i)
        specs.push_back({.objective = 1, .coins = 100 * i});
    LevelStage stage(specs);
    // With an argument these calls set the stored value, without one they read it. Both are set
    // before the level starts.
    stage.Profile().Level(c.unlocked);
    stage.Profile().Coins(c.coinsBefore);
    LevelManager& driver = stage.Drive(c.level);
    MeetObjective(driver);
    stage.Run(2.1);

    // For level 2 with 40 coins and level 2 open: 200 is paid, leaving 240 coins and level 3 open.
    const int paid = 100 * c.level;
    EXPECT_EQ(stage.Profile().Coins(), c.coinsBefore + paid);
    EXPECT_EQ(stage.Profile().Level(), c.unlockedAfter);
    // A second store opened on the same file sees what has been written to disk, not what the
    // shared store holds in memory. The default of -1 gives away a key that was not written.
    engine::SettingsStore reread({level_test::SharedStore().File(), nullptr});
    EXPECT_EQ(reread.GetInt(StoredKeys::Coins, -1), c.coinsBefore + paid) << "written through at once";
    EXPECT_EQ(reread.GetInt(StoredKeys::Level, -1), c.unlockedAfter);
    EXPECT_EQ(stage.finalComplete->ActiveSelf(), c.finalPanel);
    EXPECT_EQ(stage.levelComplete->ActiveSelf(), !c.finalPanel);
    EXPECT_EQ(stage.levelCoins->text, std::to_string(paid));
}

INSTANTIATE_TEST_SUITE_P(
    Profile, PaymentTest,
    ::testing::Values(PaymentCase{1, 1, 0, 2, false},  // first level, first time
                      PaymentCase{2, 2, 40, 3, false}, // the highest open level
                      PaymentCase{2, 5, 40, 5, false}, // a replay pays but unlocks nothing
                      PaymentCase{5, 5, 0, 5, true},   // the last level does not raise Level
                      PaymentCase{4, 5, 10, 5, false}));

TEST(PaymentTest, CoinsPaidBeyondThe32BitLimitStopAtTheLimitAndAreLogged) {
    LevelStage stage({{.objective = 1, .coins = 500}});
    // The balance starts at 2147483547. Another 500 would pass the largest int by 400, so the sum
    // has to stop at 2147483647, both in the profile and in the file.
    stage.Profile().Coins(std::numeric_limits<int>::max() - 100);
    LevelManager& driver = stage.Drive(1);
    MeetObjective(driver);
    stage.Run(2.1);

    EXPECT_EQ(stage.Profile().Coins(), std::numeric_limits<int>::max());
    EXPECT_TRUE(stage.world.Log().Contains("kept at 2147483647")) << "the saturation is logged";
    engine::SettingsStore reread({level_test::SharedStore().File(), nullptr});
    EXPECT_EQ(reread.GetInt(StoredKeys::Coins, -1), std::numeric_limits<int>::max());
}

// What may reach the level driver after it has found the level won.
struct AfterWin {
    // Also becomes part of the test's name, so it must be unique and consist of letters, digits
    // and underscores.
    const char* name;
    double after; // seconds after the winning check
    // Called with the driver once that time has passed; it ends in another level check.
    std::function<void(LevelManager&)> event;
};

std::ostream& operator<<(std::ostream& out, const AfterWin& c) {
    return out << c.name;
}

class OneOutcomeTest : public ::testing::TestWithParam<AfterWin> {};

// The 4.5 s after the event leave room for a second outcome to run its whole course. One that did
// would show up as 600 coins, a second completion event or a further placement after the 4.
TEST_P(OneOutcomeTest, ALaterCheckOfAWonLevelStartsNothingNew) {
    LevelStage stage({{.objective = 1, .coins = 300}, {}});
    LevelManager& driver = stage.Drive(1);
    MeetObjective(driver);
    stage.Run(GetParam().after);
    GetParam().event(driver);
    stage.Run(4.5);

    EXPECT_EQ(stage.Profile().Coins(), 300) << "paid once";
    EXPECT_EQ(stage.Profile().Level(), 2);
    EXPECT_EQ(stage.CountEvents("LevelCompleted_1"), 1);
    EXPECT_EQ(stage.CountEvents("LevelFailed_1"), 0);
    EXPECT_EQ(stage.Requested(), std::vector<int>{4});
    EXPECT_TRUE(stage.levelComplete->ActiveSelf());
    EXPECT_FALSE(stage.levelFailed->ActiveSelf());
    EXPECT_FALSE(stage.failedSound->ActiveSelf());
    EXPECT_EQ(stage.Sounding(stage.SourceOf(*stage.completeSound)), 1);
    EXPECT_GT(stage.SourceOf(*stage.completeSound).PlaybackTime(), 4.0f)
        << "the completion sound was not restarted";
}

// The events at 0.5 and 1.0 s fall into the wait, those at 3.0 s come after the panel. A death
// during the wait is left out because it does change the outcome; it has its own test below.
INSTANTIATE_TEST_SUITE_P(Checks, OneOutcomeTest,
                         ::testing::Values(AfterWin{"ObjectiveDuringTheWait", 1.0, MeetObjective},
                                           AfterWin{"ObjectiveAfterThePanel", 3.0, MeetObjective},
                                           AfterWin{"DeathAfterThePanel", 3.0, Die},
                                           AfterWin{"CheckWithNothingChanged", 0.5,
                                                    [](LevelManager& d) {
                                                        // The count is still 0, so this check meets the same
                                                        // winning state a second time.
                                                        d.OnLevelCheck();
                                                    }}),
                         [](const ::testing::TestParamInfo<AfterWin>& p) {
                             return std::string(p.param.name);
                         });

// What happens at the end of the wait depends on the state at that moment, not on the check that
// began it. The win is at 0 s and the death at 1.0 s, so at the reading 2.2 s after the win the
// failure panel stands in place of the completion panel.
TEST(OneOutcomeTest, ADeathWithin2sOfTheWinEndsInTheFailurePanelUnpaid) {
    LevelStage stage({{.objective = 1, .coins = 300}, {}});
    LevelManager& driver = stage.Drive(1);
    MeetObjective(driver);
    stage.Run(1.0);
    Die(driver);
    stage.Run(1.2);

    EXPECT_TRUE(stage.levelFailed->ActiveSelf());
    EXPECT_FALSE(stage.levelComplete->ActiveSelf());
    EXPECT_EQ(stage.Profile().Coins(), 0);
    EXPECT_EQ(stage.Profile().Level(), 1);
    EXPECT_EQ(stage.CountEvents("LevelFailed_1"), 1);
    EXPECT_EQ(stage.CountEvents("LevelCompleted_1"), 0);
    EXPECT_EQ(stage.Requested(), std::vector<int>{3});

    // Enough time for an outcome started by the death itself to appear as a second event or
    // request.
    stage.Run(3.0);
    EXPECT_EQ(stage.CountEvents("LevelFailed_1"), 1) << "the death's own check started no second outcome";
    EXPECT_EQ(stage.Requested(), std::vector<int>{3});
}

// After the first death come a second one and then two met objectives, which bring the count from
// 2 to 0. Even a count of 0 must not turn a lost level into a won one.
TEST(OneOutcomeTest, ALaterCheckOfALostLevelStartsNothingNew) {
    LevelStage stage({{.objective = 2}, {}});
    LevelManager& driver = stage.Drive(1);
    Die(driver);
    stage.Run(1.0);
    Die(driver);
    stage.Run(2.0);
    MeetObjective(driver);
    MeetObjective(driver);
    stage.Run(3.0);

    EXPECT_TRUE(stage.levelFailed->ActiveSelf());
    EXPECT_FALSE(stage.completeSound->ActiveSelf());
    EXPECT_EQ(stage.CountEvents("LevelFailed_1"), 1);
    EXPECT_EQ(stage.Requested(), std::vector<int>{3});
    EXPECT_EQ(stage.Profile().Coins(), 0);
}

struct NextCase {
    int level; // completed, of five
    int nextLevel;
    // Whether the loading object is shown after NextLevel.
    bool loads;
    std::vector<int> requested; // after the completion's own 4
};

std::ostream& operator<<(std::ostream& out, const NextCase& c) {
    return out << "level " << c.level;
}

class NextLevelTest : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextLevelTest, NextRaisesTheLevelAndAsksForPlacement5UnlessItGoesToTheSelection) {
    const NextCase& c = GetParam();
    // Five default specs; one met objective completes such a level.
    LevelStage stage(std::vector<LevelSpec>(5));
    LevelManager& driver = stage.Drive(c.level);
    MeetObjective(driver);
    stage.Run(2.1);
    driver.NextLevel();
    EXPECT_EQ(stage.Session().CurrentLevel, c.nextLevel);
    EXPECT_EQ(stage.Session().SessionStatus, 1);
    EXPECT_EQ(stage.loading->ActiveSelf(), c.loads);
    // The completion has already requested 4, so only what comes after it is NextLevel's doing:
    // {4, 5} after level 1 and just {4} after level 3.
    std::vector<int> expected{4};
    expected.insert(expected.end(), c.requested.begin(), c.requested.end());
    EXPECT_EQ(stage.Requested(), expected);
}

// Levels 1 to 4 move on by one and show the loading object, though level 3 does so without asking
// for placement 5. Level 5 is the last: the session stays at 5 and nothing loads.
INSTANTIATE_TEST_SUITE_P(Levels, NextLevelTest,
                         ::testing::Values(NextCase{1, 2, true, {5}}, NextCase{3, 4, true, {}},
                                           NextCase{4, 5, true, {5}}, NextCase{5, 5, false, {}}));

struct ScoreCase {
    bool reachable;
    bool signedIn;
    bool succeeds;
    std::size_t submissions;
    // Whether the object that confirms the upload is shown.
    bool confirmed;
    // True only for a score that was submitted and refused; a score held back offline or signed
    // out logs no failure.
    bool failLogged;
};

std::ostream& operator<<(std::ostream& out, const ScoreCase& c) {
    return out << (c.reachable ? "online" : "offline") << (c.signedIn ? ", signed in" : ", signed out")
               << (c.succeeds ? ", posts" : ", fails");
}

class LeaderboardTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(LeaderboardTest, TheStoredScoreIsSubmittedOnlyOnlineAndSignedIn) {
    const ScoreCase& c = GetParam();
    LevelStage stage({LevelSpec{}});
    stage.Profile().Score(1234);
    // Network, sign-in and the result of a submission are fixed before the level starts, so the
    // call below finds them in place.
    stage.platform->SetNetworkReachable(c.reachable);
    stage.board->SetSignedIn(c.signedIn);
    stage.board->SetSubmissionsSucceed(c.succeeds);
    LevelManager& driver = stage.Drive(1);
    driver.OnAddScoreToLeaderBorad();
    // Two frames for the answer to a submission to arrive before its effects are read.
    stage.Step(2);

    ASSERT_EQ(stage.board->Submissions().size(), c.submissions);
    // Without a submission there is no element 0 to look at.
    if (c.submissions == 1) {
        EXPECT_EQ(stage.board->Submissions()[0].score, 1234);
        EXPECT_EQ(stage.board->Submissions()[0].leaderboardId, "");
    }
    EXPECT_EQ(stage.scoreUploaded->ActiveSelf(), c.confirmed);
    EXPECT_EQ(stage.world.Log().Contains("Update Score Fail"), c.failLogged);
}

// The last two cases each take away one condition, the network or the sign-in, while submissions
// would succeed, so the missing submission can be put down to that condition alone.
INSTANTIATE_TEST_SUITE_P(Services, LeaderboardTest,
                         ::testing::Values(ScoreCase{true, true, true, 1, true, false},
                                           ScoreCase{true, true, false, 1, false, true},
                                           ScoreCase{false, true, true, 0, false, false},
                                           ScoreCase{true, false, true, 0, false, false}));

} // namespace
