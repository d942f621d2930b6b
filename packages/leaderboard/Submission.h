#pragma once

#include <cstdint>
#include <string>

namespace leaderboard {

// One score submission as a test or the report sees it.
struct Submission {
    std::int64_t score = 0;
    std::string leaderboardId;
    bool posted = false; // the outcome the completion was (or will be) given

    friend bool operator==(const Submission&, const Submission&) = default;
};

} // namespace leaderboard
