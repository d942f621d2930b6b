/*
 * Registers the panel and text references of Game_Dialogues with the engine's type builder, each
 * under a string equal to its member's name. LevelManager registers its Game_Elements member as
 * one field, and the entries here describe what lies inside it.
 */
#include "game/level/Game_Dialogues.h"

#include "engine/core/Reflection.h"

void Game_Dialogues::Describe(engine::TypeBuilder<Game_Dialogues>& type) {
    type.Field("LevelComplete", &Game_Dialogues::LevelComplete);
    type.Field("FinalComplete", &Game_Dialogues::FinalComplete);
    type.Field("LevelFailed", &Game_Dialogues::LevelFailed);
    type.Field("GameExit", &Game_Dialogues::GameExit);
    type.Field("Instruction_Panel", &Game_Dialogues::Instruction_Panel);
    type.Field("ScoreUploadDilod", &Game_Dialogues::ScoreUploadDilod);
    type.Field("LoadingScreen", &Game_Dialogues::LoadingScreen);
    type.Field("Timer", &Game_Dialogues::Timer);
    type.Field("Timer_txt", &Game_Dialogues::Timer_txt);
    type.Field("InstructionText", &Game_Dialogues::InstructionText);
    type.Field("controls", &Game_Dialogues::controls);
}
