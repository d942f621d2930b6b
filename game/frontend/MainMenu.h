#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

// The main menu: coins, Play, the exit panel and the store and privacy links.
class MainMenu : public engine::Component {
public:
    static constexpr const char* TypeName = "MainMenu";
    static void Describe(engine::TypeBuilder<MainMenu>& type);

    engine::Ref<engine::GameObject> ExitDialog; // exit confirmation panel, hidden until asked for
    engine::Ref<engine::Text> coins;            // the player's coins

    // Reports "MainMenu", undoes a paused level's frozen time and listener pause, makes the
    // menu's ad calls, then shows the coins.
    void Start() override;
    // On Android, holding the back key (Escape) opens the exit panel.
    void Update() override;

    // Writes the profile's coins into `coins`, in decimal.
    void ShowCoins();
    // Loads the level selection at once.
    void PlayBtn();
    // Opens the exit panel.
    void Exit();
    // The exit panel's confirmation: quits the application.
    void YesExit();
    // Opens the publisher's page on the store (configured developerPage).
    void MoreFunBtn();
    // Opens this game's store page: the configured storeAppDetails and the application id.
    void RateUsLink();
    // Opens the configured privacy-policy document.
    void PrivacyPolicy();
    // The leaderboard button: asks whether the network is reachable, nothing more.
    void OnShowLeaderBoard();
};
