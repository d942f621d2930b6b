/*
 * Compares two leaderboard backends. The local one is offline: it writes the attempt to a file and
 * reports failure before SubmitScore returns. The recording one queues the completion and runs it
 * in the next world frame with the outcome given to its constructor. Further cases fix what
 * happens when a completion throws or submits again.
 */
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "packages/leaderboard/LocalLeaderboard.h"
#include "packages/leaderboard/RecordingLeaderboard.h"
#include "tests/engine/store/ScratchDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace leaderboard {
namespace {

using Json = nlohmann::json;

TEST(LeaderboardBackendsTest, TheLocalLeaderboardIsOfflineAndFailsASubmissionAtOnce) {
    engine::test::ScratchDir dir;
    LocalLeaderboard board(dir / LocalLeaderboard::DefaultFileName, nullptr);
    EXPECT_FALSE(board.IsSignedIn());

    std::optional<bool> posted;
    board.SubmitScore(1200, "ironshift_high_score", [&](bool ok) { posted = ok; });
    EXPECT_EQ(posted, false);

    // The attempt is recorded although it failed, with posted set to false.
    std::ifstream in(board.File());
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(Json::parse(line),
              (Json{{"score", 1200}, {"leaderboard", "ironshift_high_score"}, {"posted", false}}));
}

struct Outcome {
    bool signedIn;
    bool succeed;
};

class RecordingLeaderboardTest : public ::testing::TestWithParam<Outcome> {};

TEST_P(RecordingLeaderboardTest, CompletesLaterWithTheOutcomeItWasSetTo) {
    engine::World world;
    auto& board =
        world.AddSystem(std::make_unique<RecordingLeaderboard>(GetParam().signedIn, GetParam().succeed));
    EXPECT_EQ(board.IsSignedIn(), GetParam().signedIn);

    std::vector<bool> posted;
    // The score does not fit in 32 bits, so narrowing it anywhere on the way to the report would
    // show.
    board.SubmitScore(9000000000LL, "board", [&](bool ok) { posted.push_back(ok); });
    EXPECT_TRUE(posted.empty());
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(posted, std::vector<bool>{GetParam().succeed});
    // A second frame shows that the completion was removed from the queue and is not run again.
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(posted.size(), 1u);

    Json report = Json::object();
    board.AddToReport(report);
    // A submission made while signed out is listed as well, with posted false.
    EXPECT_EQ(report["leaderboard"],
              (Json{{"signedIn", GetParam().signedIn},
                    {"submissions", Json::array({{{"score", 9000000000LL},
                                                  {"leaderboard", "board"},
                                                  {"posted", GetParam().succeed}}})}}));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RecordingLeaderboardTest,
                         ::testing::Values(Outcome{true, true}, Outcome{true, false}, Outcome{false, false}));

TEST(RecordingLeaderboardCompletionTest, AFailingCompletionIsLoggedAndTheNextStillRuns) {
    engine::World world;
    auto& board = world.AddSystem(std::make_unique<RecordingLeaderboard>(true, true));
    bool secondRan = false;
    // Throws from inside the completion. The board must contain that for each completion
    // separately, or the second would not run and the error would leave Frame.
    board.SubmitScore(1, "board", [](bool) { engine::ThrowMissingReference("ScoreUploadDilod"); });
    board.SubmitScore(2, "board", [&](bool) { secondRan = true; });
    world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(secondRan);
    EXPECT_TRUE(world.Log().Contains("ScoreUploadDilod")) << "the failed completion is not in the log";
    // The completion that threw is dropped too, so it is not tried again in a later frame.
    EXPECT_EQ(board.PendingCount(), 0u);
}

TEST(RecordingLeaderboardCompletionTest, ASubmissionFromACompletionWaitsForTheNextFrame) {
    engine::World world;
    auto& board = world.AddSystem(std::make_unique<RecordingLeaderboard>(true, false));
    int completions = 0;
    board.SubmitScore(1, "board", [&](bool) {
        ++completions;
        // Submitted while the board is running its completions, so it must wait: if it ran in the
        // same frame, a completion that keeps resubmitting would never let the frame end. The
        // inner lambda refers to the test's own counter, not to the outer lambda, and so remains
        // valid after that one is gone.
        board.SubmitScore(2, "board", [&](bool) { ++completions; });
    });
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(completions, 1);
    // Only the outer completion has run, and the one it submitted is still queued.
    EXPECT_EQ(board.PendingCount(), 1u);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(completions, 2);
}

} // namespace
} // namespace leaderboard
