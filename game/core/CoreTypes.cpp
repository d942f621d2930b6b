/*
 * Gives the type registry a name and a getter for each singleton, so access goes through
 * Instance().
 */
#include "game/core/CoreTypes.h"

#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/Preferences.h"

void RegisterCoreTypes(engine::World& world) {
    world.Types().AddSingleton<GameManager>("GameManager", [] { return GameManager::Instance(); });
    world.Types().AddSingleton<Preferences>("Preferences", [] { return Preferences::Instance(); });
}
