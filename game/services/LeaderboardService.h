#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace leaderboard {
class LeaderboardBackend;
}

// The game's boundary to the platform's social leaderboard.
class LeaderboardService {
public:
    LeaderboardService() = delete;

    // The leaderboard service, chosen by the app once at start-up. Null: never signed in,
    // and a submission fails at once.
    static void UseBackend(leaderboard::LeaderboardBackend* backend);

    // Whether the local player is authenticated with the platform's game service.
    static bool IsSignedIn();
    // Posts `score` to the leaderboard `leaderBoardID`; `onDone` is called later with
    // whether the post succeeded.
    static void SubmitScore(std::int64_t score, const std::string& leaderBoardID,
                            std::function<void(bool)> onDone);

private:
    static leaderboard::LeaderboardBackend* backend_;
};
