#include "game/level/TimerText.h"

#include <cmath>
#include <cstdlib>

std::string PadTwoDigits(int value) {
    const long long magnitude = std::llabs(static_cast<long long>(value));
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2)
        digits.insert(0, "0");
    return value < 0 ? "-" + digits : digits;
}

std::string FormatTimer(float levelTime) {
    // Keep the cast defined for any float the scene or a script might hold.
    constexpr float Limit = 2147483520.0f; // the largest float below 2^31
    float clamped = std::isnan(levelTime) ? 0.0f : levelTime;
    if (clamped > Limit)
        clamped = Limit;
    if (clamped < -Limit)
        clamped = -Limit;
    const int t = static_cast<int>(clamped); // toward zero
    return PadTwoDigits(t / 60) + ":" + PadTwoDigits(t % 60);
}
