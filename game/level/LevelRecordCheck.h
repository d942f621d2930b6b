#pragma once

#include <string>
#include <vector>

struct Level_Data;

// One rule a level record must keep to be playable: why `level` breaks it (naming the field
// and its value), or empty. New kinds of level data add their rule to LevelRecordRules.
using LevelRecordRule = std::string (*)(const Level_Data& level);

// Every rule, in the order they are checked.
const std::vector<LevelRecordRule>& LevelRecordRules();

// Why level `number` (from 1) cannot be played as recorded ("level 3: LevelTime 12.5 is
// not ..."; several broken rules are joined by "; "), or empty when it can. Checked when a
// scene file is read (the file is refused) and again when the level driver starts.
std::string CheckLevelRecord(const Level_Data& level, int number);
