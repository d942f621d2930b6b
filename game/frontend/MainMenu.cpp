/*
 * Start resets the time scale and audio, makes the ad calls and fills in the coins; from then on
 * the menu reacts to the back key in Update and to the operations registered in Describe. The
 * button handlers fetch their systems through the frontend helpers when pressed, so a missing
 * system throws at that moment and not at startup. The Exit button and the back key activate the
 * same panel, and only YesExit quits.
 */
#include "game/frontend/MainMenu.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Preferences.h"
#include "game/core/Scenes.h"
#include "game/frontend/FrontendSystems.h"
#include "game/services/AdService.h"
#include "game/services/AnalyticsService.h"
#include "game/services/ServicesConfig.h"

#include <string>

void MainMenu::Start() {
    AnalyticsService::ReportEvent("MainMenu");
    // A level left from its pause panel comes back frozen and muted.
    GetWorld().SetTimeScale(1.0f);
    // Audio is optional here: with no audio system the unpausing is skipped, whereas a system
    // fetched through the frontend helpers would throw.
    if (auto* audio = GetWorld().GetSystem<engine::AudioSystem>())
        audio->SetPaused(false);
    AdService::DisplayBanner();
    AdService::DisplayInterstitial(0);
    AdService::DismissLargeBanner();
    AdService::DisplayBanner();
    ShowCoins();
}

void MainMenu::Update() {
    // The key only opens the panel: holding it over several frames repeats the same
    // SetActive(true) and never toggles it shut.
    if (frontend::BackKeyHeld(GetWorld()))
        ExitDialog->SetActive(true);
}

void MainMenu::ShowCoins() {
    // The text is a snapshot, so a later change of the coins shows only after another call.
    coins->text = std::to_string(Preferences::Instance()->Coins());
}

void MainMenu::PlayBtn() {
    frontend::Scenes(GetWorld()).LoadScene(static_cast<int>(Scenes::LevelSelect));
}

void MainMenu::Exit() {
    ExitDialog->SetActive(true);
}

void MainMenu::YesExit() {
    frontend::Device(GetWorld()).Quit();
}

void MainMenu::MoreFunBtn() {
    frontend::Device(GetWorld()).OpenUrl(frontend::Links(GetWorld()).developerPage);
}

void MainMenu::RateUsLink() {
    engine::Platform& device = frontend::Device(GetWorld());
    // The two parts are joined with nothing between them, so storeAppDetails has to end exactly
    // where the id begins, for example in "id=".
    device.OpenUrl(frontend::Links(GetWorld()).storeAppDetails + device.ApplicationId());
}

void MainMenu::PrivacyPolicy() {
    frontend::Device(GetWorld()).OpenUrl(frontend::Links(GetWorld()).privacyPolicy);
}

void MainMenu::OnShowLeaderBoard() {
    // Showing the platform's board is left out; the query is all the button does.
    static_cast<void>(frontend::Device(GetWorld()).IsNetworkReachable());
}

void MainMenu::Describe(engine::TypeBuilder<MainMenu>& type) {
    type.Field("ExitDialog", &MainMenu::ExitDialog)
        .Field("coins", &MainMenu::coins)
        .Operation("ShowCoins", &MainMenu::ShowCoins)
        .Operation("PlayBtn", &MainMenu::PlayBtn)
        .Operation("Exit", &MainMenu::Exit)
        .Operation("YesExit", &MainMenu::YesExit)
        .Operation("MoreFunBtn", &MainMenu::MoreFunBtn)
        .Operation("RateUsLink", &MainMenu::RateUsLink)
        .Operation("PrivacyPolicy", &MainMenu::PrivacyPolicy)
        .Operation("OnShowLeaderBoard", &MainMenu::OnShowLeaderBoard);
}
