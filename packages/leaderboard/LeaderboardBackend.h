#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace leaderboard {

// The platform's social game service as the game's leaderboard boundary sees it.
class LeaderboardBackend {
public:
    using Completion = std::function<void(bool posted)>;

    virtual ~LeaderboardBackend() = default;
    // Whether the local player is authenticated with the game service.
    virtual bool IsSignedIn() const = 0;
    // Posts `score` to the leaderboard `leaderboardId`; `done` is called once, later or at
    // once, with whether the post succeeded.
    virtual void SubmitScore(std::int64_t score, const std::string& leaderboardId, Completion done) = 0;
};

} // namespace leaderboard
