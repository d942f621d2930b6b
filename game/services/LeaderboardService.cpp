/*
 * Passes sign-in queries and score posts to the chosen leaderboard backend, and answers in its
 * place when none is set.
 */
#include "game/services/LeaderboardService.h"

#include "packages/leaderboard/LeaderboardBackend.h"

leaderboard::LeaderboardBackend* LeaderboardService::backend_ = nullptr;

void LeaderboardService::UseBackend(leaderboard::LeaderboardBackend* backend) {
    backend_ = backend;
}

bool LeaderboardService::IsSignedIn() {
    return backend_ != nullptr && backend_->IsSignedIn();
}

void LeaderboardService::SubmitScore(std::int64_t score, const std::string& leaderBoardID,
                                     std::function<void(bool)> onDone) {
    // Without a backend, onDone runs with false before SubmitScore returns, so whatever it uses
    // must be ready beforehand; an empty onDone is skipped.
    if (backend_ != nullptr)
        backend_->SubmitScore(score, leaderBoardID, std::move(onDone));
    else if (onDone)
        onDone(false);
}
