#pragma once

#include "engine/core/ReportSource.h"
#include "engine/core/System.h"
#include "packages/leaderboard/LeaderboardBackend.h"
#include "packages/leaderboard/Submission.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace leaderboard {

// The leaderboard for tests and scenarios: signed in or not, submissions that succeed or
// fail as set. Completions come later, at the end of the frame in which the score was
// submitted. Listed in the report under "leaderboard".
class RecordingLeaderboard : public LeaderboardBackend, public engine::System, public engine::ReportSource {
public:
    RecordingLeaderboard(bool signedIn, bool submissionsSucceed)
        : signedIn_(signedIn), succeed_(submissionsSucceed) {}

    bool IsSignedIn() const override { return signedIn_; }
    void SetSignedIn(bool signedIn) { signedIn_ = signedIn; }
    // Applies to submissions made from now on.
    void SetSubmissionsSucceed(bool succeed) { succeed_ = succeed; }

    void SubmitScore(std::int64_t score, const std::string& leaderboardId, Completion done) override;

    // Calls the completions of the submissions made so far, in order; a failure inside one
    // is logged and ends only that one.
    void OnFrameEnd(engine::World& world) override;

    const std::vector<Submission>& Submissions() const { return submissions_; }
    // Submissions whose completion has not been called yet.
    std::size_t PendingCount() const { return pending_.size(); }
    void AddToReport(nlohmann::json& report) const override;

private:
    struct Pending {
        bool posted;
        Completion done;
    };

    bool signedIn_;
    bool succeed_;
    std::vector<Submission> submissions_;
    std::vector<Pending> pending_;
};

} // namespace leaderboard
