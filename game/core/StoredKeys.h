#pragma once

#include <string>

// Every key the game keeps in the settings store. Keys are case-sensitive; integers unless
// marked float. The outside packages keep keys of their own beside these.
struct StoredKeys {
    static constexpr const char* Level = "level";                     // highest unlocked level, default 1
    static constexpr const char* Coins = "coins";                     // coins owned, default 0
    static constexpr const char* RateUs = "rateUs";                   // rating-prompt flag, default 1
    static constexpr const char* IsRate = "israte";                   // has-rated flag, default 0
    static constexpr const char* Score = "score";                     // leaderboard score, default 0
    static constexpr const char* LevelStart = "LevelStart";           // 1 once any level started, default 0
    static constexpr const char* FirstTime = "FirstTime";             // 1 after the first launch, default 0
    static constexpr const char* Music = "Music";                     // float music level, default 0
    static constexpr const char* Sound = "Sound";                     // float sound level, default 0
    static constexpr const char* ConsentAccepted = "ConsentAccepted"; // not 0: ad consent given, default 0

    // "Vehicle" and the robot number in decimal, no leading zeros: 1 when robot n is owned.
    static std::string Vehicle(int robot) { return "Vehicle" + std::to_string(robot); }
};
