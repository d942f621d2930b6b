/*
 * Hands `vehicle` to the level driver and the chase camera, all within Awake.
 */
#include "game/missions/LevelVehicle.h"

#include "engine/core/Reflection.h"
#include "game/level/LevelManager.h"
#include "packages/vehicle/ChaseCamera.h"

void LevelVehicle::Describe(engine::TypeBuilder<LevelVehicle>& type) {
    type.Field("vehicle", &LevelVehicle::vehicle);
}

void LevelVehicle::Awake() {
    LevelManager& driver = *LevelManager::Instance();
    engine::GameObject& own = *vehicle;
    driver.PlayerMain = &own;
    // An empty list gets its slot 0 here; otherwise only slot 0 is replaced and later entries
    // stay.
    if (driver.Players.empty())
        driver.Players.emplace_back(&own);
    else
        driver.Players[0] = &own;
    engine::Ref<vehicle::ChaseCamera>(driver.CarCamera->GetComponent<vehicle::ChaseCamera>())
        ->SetTargetVehicle(&own);
}
