/*
 * Passes the tap on to the scene manager; LoadMenuScene is registered so that it can be called by
 * name.
 */
#include "game/frontend/TaptoPlayScript.h"

#include "engine/scene/SceneManager.h"
#include "game/frontend/FrontendSystems.h"

void TaptoPlayScript::LoadMenuScene() {
    frontend::Scenes(GetWorld()).LoadScene("MainMenu");
}

void TaptoPlayScript::Describe(engine::TypeBuilder<TaptoPlayScript>& type) {
    type.Operation("LoadMenuScene", &TaptoPlayScript::LoadMenuScene);
}
