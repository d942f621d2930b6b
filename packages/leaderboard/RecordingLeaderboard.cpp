/*
 * Splits each submission into a lasting record for the report and a pending completion that
 * OnFrameEnd drains. The outcome is fixed at submission, so a later SetSubmissionsSucceed leaves
 * it unchanged.
 */
#include "packages/leaderboard/RecordingLeaderboard.h"

#include "engine/core/World.h"

namespace leaderboard {

void RecordingLeaderboard::SubmitScore(std::int64_t score, const std::string& leaderboardId,
                                       Completion done) {
    submissions_.push_back({score, leaderboardId, succeed_});
    pending_.push_back({succeed_, std::move(done)});
}

void RecordingLeaderboard::OnFrameEnd(engine::World& world) {
    // A completion may submit again; that one waits for the next frame.
    std::vector<Pending> due;
    // Swapping empties pending_ before any callback runs, so a completion that submits pushes onto
    // another vector and cannot invalidate the loop below.
    due.swap(pending_);
    for (auto& p : due)
        if (p.done)
            world.Guard(nullptr, "leaderboard completion", [&p] { p.done(p.posted); });
}

void RecordingLeaderboard::AddToReport(nlohmann::json& report) const {
    nlohmann::json submissions = nlohmann::json::array();
    for (const auto& s : submissions_)
        submissions.push_back({{"score", s.score}, {"leaderboard", s.leaderboardId}, {"posted", s.posted}});
    report["leaderboard"] = {{"signedIn", signedIn_}, {"submissions", std::move(submissions)}};
}

} // namespace leaderboard
