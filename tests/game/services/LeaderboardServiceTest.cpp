/*
 * Sends scores through the static LeaderboardService to a recording backend, and then with no
 * backend at all. The backend is shared static state set by UseBackend, so a case must set it
 * before submitting. With the recording backend the completion arrives in the next world frame.
 */
#include "game/services/LeaderboardService.h"

#include "engine/core/World.h"
#include "packages/leaderboard/RecordingLeaderboard.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

struct Outcome {
    bool signedIn;
    bool succeed;
};

class LeaderboardServiceTest : public ::testing::TestWithParam<Outcome> {
protected:
    // The world that owns the board is a local of the test body and is already destroyed here, so
    // the static pointer must be cleared before another test uses it.
    void TearDown() override { LeaderboardService::UseBackend(nullptr); }
};

TEST_P(LeaderboardServiceTest, PassesTheScoreAndIdAndReportsTheOutcomeLater) {
    engine::World world;
    auto& board = world.AddSystem(
        std::make_unique<leaderboard::RecordingLeaderboard>(GetParam().signedIn, GetParam().succeed));
    LeaderboardService::UseBackend(&board);
    EXPECT_EQ(LeaderboardService::IsSignedIn(), GetParam().signedIn);

    std::optional<bool> posted;
    LeaderboardService::SubmitScore(250, "ironshift_high_score", [&](bool ok) { posted = ok; });
    EXPECT_FALSE(posted.has_value()) << "the completion must come later";
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(posted, GetParam().succeed);
    ASSERT_EQ(board.Submissions().size(), 1u);
    EXPECT_EQ(board.Submissions()[0],
              (leaderboard::Submission{250, "ironshift_high_score", GetParam().succeed}));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, LeaderboardServiceTest,
                         ::testing::Values(Outcome{true, true}, Outcome{true, false}, Outcome{false, false}));

TEST(LeaderboardServiceUnsetTest, WithoutABackendThePlayerIsNotSignedInAndASubmissionFails) {
    LeaderboardService::UseBackend(nullptr);
    EXPECT_FALSE(LeaderboardService::IsSignedIn());
    std::optional<bool> posted;
    LeaderboardService::SubmitScore(1, "id", [&](bool ok) { posted = ok; });
    // No world runs here, so the completion must have been called inside SubmitScore. An optional
    // left empty would not equal false.
    EXPECT_EQ(posted, false);
}

} // namespace
