#pragma once

#include "engine/core/Reflection.h"

#include <memory>
#include <string>

// The session state: what the front end chose and whether the level in play was lost. One
// plain object for the whole run of the process; nothing in it is stored on disk.
class GameManager {
public:
    static constexpr const char* TypeName = "GameManager";
    static void Describe(engine::TypeBuilder<GameManager>& type);

    // The one GameStatus value that marks the level in play as lost.
    static constexpr const char* LostStatus = "Loose";

    // The one session state, made with the defaults on first access; lives to the end of the
    // process.
    static GameManager* Instance();

    int CurrentLevel = 1;    // level to play or in play, from 1; the level driver's Levels[CurrentLevel - 1]
    int vehicleSelected = 1; // chosen robot, from 1
    std::string GameStatus;  // empty, or exactly "Loose" once the level in play is lost
    int SessionStatus = 0;   // 1 once a level was chosen or reached by next level in this run
    std::string leaderBoardID; // leaderboard the stored score is submitted to
    bool IsGameStart = false;  // declared; nothing reads or writes it

private:
    static std::unique_ptr<GameManager> instance;
};
