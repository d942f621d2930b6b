#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T> class TypeBuilder;
}

// The gameplay panels the level driver shows and hides.
struct Game_Dialogues {
    static constexpr const char* TypeName = "Game_Dialogues";
    static void Describe(engine::TypeBuilder<Game_Dialogues>& type);

    engine::Ref<engine::GameObject> LevelComplete;     // completion panel of every level but the last
    engine::Ref<engine::GameObject> FinalComplete;     // completion panel of the last level
    engine::Ref<engine::GameObject> LevelFailed;       // failure panel
    engine::Ref<engine::GameObject> GameExit;          // declared; unused
    engine::Ref<engine::GameObject> Instruction_Panel; // the instruction panel
    engine::Ref<engine::GameObject> ScoreUploadDilod;  // shown after a successful score submission
    engine::Ref<engine::GameObject> LoadingScreen;     // shown just before a scene change
    engine::Ref<engine::GameObject> Timer;             // timer panel, shown for countdown levels only
    engine::Ref<engine::Text> Timer_txt;               // remaining time, "mm:ss"
    engine::Ref<engine::Text> InstructionText;         // text of the instruction panel
    engine::Ref<engine::GameObject> controls;          // on-screen driving controls
};
