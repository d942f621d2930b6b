#pragma once

#include <string>

struct Level_Data;
namespace engine {
class GameObject;
}

// Why the tow jobs of level `number` (from 1) cannot be played, or empty when they can or
// the level has none. A level with tow points needs at least one job, its LevelArchitecture's
// Current must name one, and every job's CarNo must name a car of the DummyCars of the
// TowController on `towAnimation` (counting from 1). Found at the start, these would
// otherwise stop the level halfway through a tow.
std::string CheckTowJobs(const Level_Data& level, int number, const engine::GameObject* towAnimation);
