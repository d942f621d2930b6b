#include "game/level/LevelRecordCheck.h"

#include "game/level/Level_Data.h"

#include <cmath>
#include <sstream>

std::string CheckLevelRecord(const Level_Data& level, int number) {
    if (!level.isTimeBased)
        return {};
    const float t = level.LevelTime;
    if (std::isfinite(t) && t >= 1.0f && std::trunc(t) == t)
        return {};
    std::ostringstream text;
    text << "level " << number << ": LevelTime " << t
         << " is not a whole number of seconds of at least 1, so its countdown could never end the level";
    return text.str();
}
