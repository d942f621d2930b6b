/*
 * Logs each score as not posted, then reports failure before SubmitScore returns, so callers must
 * expect a synchronous completion.
 */
#include "packages/leaderboard/LocalLeaderboard.h"

namespace leaderboard {

void LocalLeaderboard::SubmitScore(std::int64_t score, const std::string& leaderboardId, Completion done) {
    file_.Append({{"score", score}, {"leaderboard", leaderboardId}, {"posted", false}});
    if (done)
        done(false);
}

} // namespace leaderboard
