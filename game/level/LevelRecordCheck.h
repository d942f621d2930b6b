#pragma once

#include <string>

struct Level_Data;

// Why level `number` (from 1) cannot be played as recorded, or empty when it can. A
// countdown must be a whole number of seconds, at least 1: the timer only recognises the
// time-out when the remaining time equals 0 exactly, so any other length never ends the level.
std::string CheckLevelRecord(const Level_Data& level, int number);
