#pragma once

#include "engine/platform/JsonLinesLog.h"
#include "packages/leaderboard/LeaderboardBackend.h"

#include <filesystem>

namespace leaderboard {

// The default leaderboard: offline, the player never signed in. A submission is appended to
// a log file as one JSON line and fails at once.
class LocalLeaderboard : public LeaderboardBackend {
public:
    static constexpr const char* DefaultFileName = "leaderboard.jsonl"; // in the data directory

    // `log` receives a write failure, once; may be null.
    LocalLeaderboard(std::filesystem::path file, engine::Logger* log) : file_(std::move(file), log) {}

    bool IsSignedIn() const override { return false; }
    void SubmitScore(std::int64_t score, const std::string& leaderboardId, Completion done) override;

    const std::filesystem::path& File() const { return file_.File(); }

private:
    engine::JsonLinesLog file_;
};

} // namespace leaderboard
