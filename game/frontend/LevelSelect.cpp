/*
 * Runs the selection screen around one shared value, `number`: PlayLevel sets it and moves the
 * highlight, and PlayMy copies it into the GameManager session before the load begins.
 * LoadSequence then requests the bus selection scene in the background and feeds its progress to
 * FillBar frame by frame. LevelStatus applies the locks on Start and can also be called as a
 * registered operation.
 */
#include "game/frontend/LevelSelect.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/core/GameManager.h"
#include "game/core/Preferences.h"
#include "game/core/Scenes.h"
#include "game/frontend/FrontendSystems.h"
#include "game/services/AdService.h"
#include "game/services/AnalyticsService.h"

#include <algorithm>
#include <stdexcept>
#include <string>

void LevelSelect::Awake() {
    engine::Logger& log = GetWorld().Log();
    const std::string self = "LevelSelect on '" + Owner().Name() + "': ";
    // A short list is only logged at this point; PlayLevel is where it throws.
    if (LevelButtons.size() < static_cast<std::size_t>(HighlightedButtons))
        log.Error(self + "LevelButtons has " + std::to_string(LevelButtons.size()) +
                  " buttons; it needs at least " + std::to_string(HighlightedButtons) +
                  ", the buttons the highlight rule covers");
    for (std::size_t i = 0; i < LevelButtons.size(); ++i) {
        const engine::Button* button = LevelButtons[i].Get();
        // The missing button is ruled out first, since the child count is read through the
        // pointer.
        if (button == nullptr)
            log.Error(self + "LevelButtons[" + std::to_string(i) + "] is missing");
        else if (button->Owner().ChildCount() == 0)
            log.Error(self + "level button '" + button->Owner().Name() +
                      "' has no highlight: its first child is shown when its level is chosen");
    }
}

void LevelSelect::Start() {
    // The time scale belongs to the world, not to this scene, so a value of 0 left by a paused
    // level would otherwise still apply here.
    GetWorld().SetTimeScale(1.0f);
    FillBar.Show(0.0f);
    LevelStatus();
    AnalyticsService::ReportEvent("LevelSelection");
    AdService::DisplayBanner();
    AdService::RequestInterstitial(1);
}

void LevelSelect::Update() {
    if (frontend::BackKeyHeld(GetWorld()))
        frontend::Scenes(GetWorld()).LoadScene(static_cast<int>(Scenes::MainMenu));
}

void LevelSelect::LevelStatus() {
    const int open = Preferences::Instance()->Level();
    // Level is the number of open buttons counted from the start: with Level 3 and Locked set,
    // positions 0 to 2 are left alone and position 3 onward is disabled. The loop only turns
    // buttons off, so one that is already disabled stays that way.
    for (std::size_t i = 0; i < LevelButtons.size(); ++i)
        if (static_cast<int>(i) >= open && Locked)
            LevelButtons[i]->interactable = false;
}

void LevelSelect::PlayLevel(int level) {
    // Stored before the highlights are touched, so the choice stands even if the loop below
    // throws.
    number = level;
    // Every button, not only the first ten: a campaign longer than ten levels still shows
    // which one is chosen.
    const int buttons = std::max(HighlightedButtons, static_cast<int>(LevelButtons.size()));
    for (int k = 1; k <= buttons; ++k) {
        // k runs to at least 10, so with 8 buttons the first 8 highlights are updated and k = 9
        // throws.
        if (static_cast<std::size_t>(k) > LevelButtons.size())
            throw std::out_of_range("LevelSelect on '" + Owner().Name() + "': LevelButtons has " +
                                    std::to_string(LevelButtons.size()) + " buttons, the highlight needs " +
                                    std::to_string(HighlightedButtons));
        engine::GameObject& button = LevelButtons[static_cast<std::size_t>(k - 1)]->Owner();
        engine::GameObject* highlight = button.Child(0);
        if (highlight == nullptr)
            throw engine::MissingReferenceError("level button '" + button.Name() +
                                                "' has no highlight child");
        // One comparison lights the chosen button and clears the others: level 4 lights the button
        // at position 3, and a level that matches no button leaves none lit.
        highlight->SetActive(k == level);
    }
}

void LevelSelect::PlayMy() {
    GameManager* session = GameManager::Instance();
    // The session carries the choice out of this scene, so it is written before the load is
    // started.
    session->CurrentLevel = number;
    session->SessionStatus = 1;
    Load_Screen->SetActive(true);
    StartCoroutine(LoadSequence());
}

engine::Routine LevelSelect::LoadSequence() {
    // Kept in a member so that LoadProgress can report the same load; until this has run, it
    // reports 0.
    async = frontend::Scenes(GetWorld()).LoadSceneAsync(static_cast<int>(Scenes::BusSelection));
    // The bar follows the load; the switch to the new scene ends this sequence with its scene.
    while (!async->IsDone() && !async->IsAbandoned()) {
        FillBar.Show(async->Progress());
        // Gives the frame back to the engine; without it the loop would spin inside a single
        // frame.
        co_await engine::NextFrame();
    }
}

void LevelSelect::BackBtn() {
    engine::SceneManager& scenes = frontend::Scenes(GetWorld());
    // The target depends on the scene order: from index 2 this loads index 1. Reordering the
    // scenes changes where Back leads, unlike the back key in Update, which names
    // Scenes::MainMenu.
    scenes.LoadScene(scenes.ActiveSceneIndex() - 1);
}

void LevelSelect::GameQuit() {
    frontend::Device(GetWorld()).Quit();
}

void LevelSelect::Describe(engine::TypeBuilder<LevelSelect>& type) {
    // asyncProgress is read-only because it is worked out from the load handle on each read and
    // has no field behind it.
    type.Field("Load_Screen", &LevelSelect::Load_Screen)
        .Field("Locked", &LevelSelect::Locked)
        .Field("LevelButtons", &LevelSelect::LevelButtons)
        .Field("FillBar", &LevelSelect::FillBar)
        .ReadOnly("asyncProgress", &LevelSelect::LoadProgress)
        .Field("number", &LevelSelect::number)
        .Operation("LevelStatus", &LevelSelect::LevelStatus)
        .Operation("PlayLevel", &LevelSelect::PlayLevel)
        .Operation("PlayMy", &LevelSelect::PlayMy)
        .Operation("BackBtn", &LevelSelect::BackBtn)
        .Operation("GameQuit", &LevelSelect::GameQuit);
}
