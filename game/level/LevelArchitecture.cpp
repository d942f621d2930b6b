/*
 * Opens a level when its root object is enabled. Without a cutscene the instruction panel is
 * requested at once; with one, a coroutine hides the controls, the current pick point and the
 * listed objects, waits, then brings them back and asks LevelManager for the panel.
 */
#include "game/level/LevelArchitecture.h"

#include "engine/core/Reflection.h"
#include "game/level/LevelManager.h"

void LevelArchitecture::Describe(engine::TypeBuilder<LevelArchitecture>& type) {
    type.Field("cutscene", &LevelArchitecture::cutscene);
    type.Field("cutsceneTime", &LevelArchitecture::cutsceneTime);
    type.Field("haveCutscene", &LevelArchitecture::haveCutscene);
    type.Field("Current", &LevelArchitecture::Current);
    type.Field("pickpoint", &LevelArchitecture::pickpoint);
    type.Field("DisableOnCutscene", &LevelArchitecture::DisableOnCutscene);
}

void LevelArchitecture::OnEnable() {
    if (haveCutscene)
        StartCoroutine(PlayCutscene());
    else
        LevelManager::Instance()->ShowInstruction();
}

// With two jobs, Current 1 gives the second pick point and Current 2 gives null.
engine::GameObject* LevelArchitecture::CurrentPickPoint() const {
    // A cutscene level without tow jobs simply has no pick point to hide.
    if (Current < 0 || Current >= static_cast<int>(pickpoint.size()))
        return nullptr;
    return &pickpoint[static_cast<std::size_t>(Current)].PickPoint.Required();
}

void LevelArchitecture::ShowCutsceneHidden(bool shown) {
    for (const auto& object : DisableOnCutscene)
        object->SetActive(shown);
}

engine::Routine LevelArchitecture::PlayCutscene() {
    ShowCutsceneHidden(false);
    if (engine::GameObject* pick = CurrentPickPoint())
        pick->SetActive(false);
    LevelManager::Instance()->Game_Elements.controls->SetActive(false);
    cutscene->SetActive(true);

    co_await engine::Wait(cutsceneTime);

    cutscene->SetActive(false);
    LevelManager* driver = LevelManager::Instance();
    driver->Game_Elements.controls->SetActive(true);
    // This sets the time scale to 0, so a game-time wait added after it would stall the restoring
    // steps below.
    driver->ShowInstruction();
    // Looked up afresh, so a change of Current during the wait is followed.
    if (engine::GameObject* pick = CurrentPickPoint())
        pick->SetActive(true);
    ShowCutsceneHidden(true);
}
