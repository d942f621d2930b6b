#include "game/level/LevelRecordCheck.h"

#include "game/level/Level_Data.h"

#include <cmath>
#include <sstream>

namespace {

// Above this a float cannot hold every whole second: counting down by 1 would stall.
constexpr float LongestCountdown = 16777216.0f; // 2^24 seconds

// The timer recognises the time-out only when the remaining time equals 0 exactly, so a
// countdown must be a whole number of seconds that a float counts down one by one.
std::string CountdownRule(const Level_Data& level) {
    if (!level.isTimeBased)
        return {};
    const float t = level.LevelTime;
    std::ostringstream text;
    if (!std::isfinite(t) || t < 1.0f || std::trunc(t) != t)
        text << "LevelTime " << t
             << " is not a whole number of seconds of at least 1, so its countdown could "
             << "never end the level";
    else if (t > LongestCountdown)
        text << "LevelTime " << t
             << " is above 2^24 (16777216) seconds, too long to count down one second at a time";
    return text.str();
}

} // namespace

const std::vector<LevelRecordRule>& LevelRecordRules() {
    static const std::vector<LevelRecordRule> rules = {CountdownRule};
    return rules;
}

std::string CheckLevelRecord(const Level_Data& level, int number) {
    std::string problems;
    for (LevelRecordRule rule : LevelRecordRules())
        if (std::string why = rule(level); !why.empty())
            problems += (problems.empty() ? "" : "; ") + why;
    return problems.empty() ? problems : "level " + std::to_string(number) + ": " + problems;
}
