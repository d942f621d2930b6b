/*
 * Runs two functions over tables of cases: one turns a level's time into the text on screen, the
 * other checks a level record and returns a message when its countdown can't be played. Each table
 * feeds a value-parameterised gtest suite, so every row passes or fails by itself, and the stream
 * operators let gtest print a failing row in words.
 */
#include "game/level/TimerText.h"

#include "game/level/LevelRecordCheck.h"
#include "game/level/Level_Data.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct TimerCase {
    float levelTime;
    const char* shown;
};

std::ostream& operator<<(std::ostream& out, const TimerCase& c) {
    return out << c.levelTime << " s";
}

class TimerTextTest : public ::testing::TestWithParam<TimerCase> {};

// The time is cut towards zero, so 0.5 and -0.5 both show "00:00". Below zero each part that isn't
// zero carries its own sign, ahead of its padding: -65 splits into -1 minute and -5 seconds and
// shows "-01:-05", while -1 has no minutes and shows "00:-01".
TEST_P(TimerTextTest, ShowsMinutesAndSecondsWithTheSignBeforeThePadding) {
    EXPECT_EQ(FormatTimer(GetParam().levelTime), GetParam().shown) << "LevelTime " << GetParam().levelTime;
}

INSTANTIATE_TEST_SUITE_P(Countdown, TimerTextTest,
                         ::testing::Values(TimerCase{19.0f, "00:19"}, TimerCase{15.0f, "00:15"},
                                           TimerCase{0.0f, "00:00"}, TimerCase{65.0f, "01:05"},
                                           TimerCase{600.0f, "10:00"}, TimerCase{6000.0f, "100:00"},
                                           // a countdown that is not whole passes 0 without equalling it
                                           TimerCase{0.5f, "00:00"}, TimerCase{-0.5f, "00:00"},
                                           TimerCase{-1.0f, "00:-01"}, TimerCase{-65.0f, "-01:-05"}));

struct RecordCase {
    bool timeBased;
    float time;
    bool playable;
};

std::ostream& operator<<(std::ostream& out, const RecordCase& c) {
    return out << (c.timeBased ? "countdown " : "no countdown, time ") << c.time;
}

class LevelRecordCheckTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(LevelRecordCheckTest, ACountdownMustBeAWholeNumberOfSeconds) {
    Level_Data level;
    level.isTimeBased = GetParam().timeBased;
    level.LevelTime = GetParam().time;
    // An empty result means the level can be played. Otherwise the result is the message, which
    // must name both the level number passed here and the field at fault.
    const std::string problem = CheckLevelRecord(level, 3);
    EXPECT_EQ(problem.empty(), GetParam().playable) << problem;
    if (!GetParam().playable) {
        EXPECT_NE(problem.find("level 3"), std::string::npos) << problem;
        EXPECT_NE(problem.find("LevelTime"), std::string::npos) << problem;
    }
}

// 33554432 is whole and still refused: floats just below it are 2 apart, so taking 1 away rounds
// back to 33554432 and the countdown would stand still.
INSTANTIATE_TEST_SUITE_P(Records, LevelRecordCheckTest,
                         ::testing::Values(RecordCase{true, 20.0f, true}, RecordCase{true, 1.0f, true},
                                           RecordCase{true, 20.5f, false}, RecordCase{true, 0.25f, false},
                                           RecordCase{true, 0.0f, false}, RecordCase{true, -3.0f, false},
                                           // a float counts whole seconds down one by one up to 2^24
                                           RecordCase{true, 16777216.0f, true},
                                           RecordCase{true, 33554432.0f, false},
                                           // without a countdown the time is never read
                                           RecordCase{false, 20.5f, true}, RecordCase{false, 0.0f, true}));

} // namespace
