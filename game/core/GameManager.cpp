/*
 * Makes the session state on first access and names its fields for scripts.
 */
#include "game/core/GameManager.h"

std::unique_ptr<GameManager> GameManager::instance;

GameManager* GameManager::Instance() {
    if (!instance)
        instance = std::make_unique<GameManager>();
    return instance.get();
}

// Plain fields, not properties as in Preferences: a script's write changes memory only and
// triggers no save.
void GameManager::Describe(engine::TypeBuilder<GameManager>& type) {
    type.Field("CurrentLevel", &GameManager::CurrentLevel)
        .Field("vehicleSelected", &GameManager::vehicleSelected)
        .Field("GameStatus", &GameManager::GameStatus)
        .Field("SessionStatus", &GameManager::SessionStatus)
        .Field("leaderBoardID", &GameManager::leaderBoardID)
        .Field("IsGameStart", &GameManager::IsGameStart);
}
