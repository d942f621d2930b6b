#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
template <class T> class TypeBuilder;
}

// One level of the gameplay scene; level n is the level driver's Levels[n - 1].
struct Level_Data {
    static constexpr const char* TypeName = "Level_Data";
    static void Describe(engine::TypeBuilder<Level_Data>& type);

    engine::Ref<engine::GameObject> LevelObject; // root of the level, inactive until it starts
    engine::Ref<engine::GameObject> SpawnPoint;  // where the vehicle is put: world position and rotation
    int Objective = 0;                           // objectives to meet, copied into Objectives at start
    bool isTimeBased = false;                    // the level has a countdown
    float LevelTime = 0.0f;                      // countdown length, whole seconds
    std::string Instruction;                     // text of the instruction panel
    int coins = 0;                               // paid when the level is completed
    bool cutScene = false;                       // marks a level-driver cutscene; the level start ignores it
    float cutSceneTime = 0.0f;                   // seconds of the level-driver cutscene
    engine::Ref<engine::GameObject> spot;        // optional; shown when one objective remains
};
