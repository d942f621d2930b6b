/*
 * Binds each field of a level record to the name under which reflection finds it. The name is a
 * separate string, so renaming a member in C++ does not change the name data must use.
 */
#include "game/level/Level_Data.h"

#include "engine/core/Reflection.h"

void Level_Data::Describe(engine::TypeBuilder<Level_Data>& type) {
    type.Field("LevelObject", &Level_Data::LevelObject);
    type.Field("SpawnPoint", &Level_Data::SpawnPoint);
    type.Field("Objective", &Level_Data::Objective);
    type.Field("isTimeBased", &Level_Data::isTimeBased);
    type.Field("LevelTime", &Level_Data::LevelTime);
    type.Field("Instruction", &Level_Data::Instruction);
    type.Field("coins", &Level_Data::coins);
    type.Field("cutScene", &Level_Data::cutScene);
    type.Field("cutSceneTime", &Level_Data::cutSceneTime);
    type.Field("spot", &Level_Data::spot);
}
