/*
 * Runs the robot selection and the hand-over to gameplay. The arrows move activeObjectIdx, derive
 * vehcileNumber from it and redraw; buying, selecting and the price lookup then work on
 * vehcileNumber. Ownership is kept in the settings store and coins in Preferences, and SetLock
 * reads both afresh, so it must run after either changes. A selection reaches gameplay through
 * GameManager::vehicleSelected, which is set before the scene load starts.
 */
#include "game/frontend/BusSelection.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/core/Preferences.h"
#include "game/core/Scenes.h"
#include "game/core/StoredKeys.h"
#include "game/frontend/FrontendSystems.h"
#include "game/services/AdService.h"
#include "game/services/AnalyticsService.h"

#include <stdexcept>
#include <string>

// Problems are logged, not thrown, so one pass reports them all; the methods that index these
// lists make their own checks. Lists longer than buses are accepted without a message.
void BusSelection::Awake() {
    engine::Logger& log = GetWorld().Log();
    const std::string self = "BusSelection on '" + Owner().Name() + "': ";
    const std::string robots = std::to_string(buses.size());
    if (buses.empty())
        log.Error(self + "buses is empty; it needs one display model per robot");
    if (specs.size() < buses.size())
        log.Error(self + "specs has " + std::to_string(specs.size()) + " panels for " + robots + " robots");
    if (prices.size() < buses.size())
        log.Error(self + "prices has " + std::to_string(prices.size()) + " entries for " + robots +
                  " robots");
    for (std::size_t i = 0; i < prices.size(); ++i)
        if (prices[i] < 0)
            log.Error(self + "prices[" + std::to_string(i) + "] is " + std::to_string(prices[i]) +
                      "; a price is 0 or more coins");
}

void BusSelection::OnEnable() {
    // The number is static and outlives this object, so it is reset each time the selection is
    // enabled.
    vehcileNumber = 1;
    engine::SettingsStore& store = Preferences::Store();
    // Written at every enable, so robot 1 is owned even on an empty store; SetLock below already
    // reads it as 1.
    store.SetInt(StoredKeys::Vehicle(1), 1);
    store.Flush();
    SetLock();
}

void BusSelection::Start() {
    GetWorld().SetTimeScale(1.0f);
    FillBar.Show(0.0f);
    AnalyticsService::ReportEvent("RobotSelection");
    AdService::DisplayBanner();
    AdService::RequestInterstitial(1);
}

// Ownership is compared with exact values: 1 shows the play button, 0 or a missing key shows the
// price and the buy button. Another number leaves these widgets as they were, and only the coin
// total is refreshed.
void BusSelection::SetLock() {
    const int n = vehcileNumber;
    const int stored = Preferences::Store().GetInt(StoredKeys::Vehicle(n), 0);
    if (stored == 1) {
        lockImage->SetActive(false);
        buyButton->SetActive(false);
        playButton->SetActive(true);
        price->text.clear();
        vehiclePrice->SetActive(false);
    } else if (stored == 0) {
        vehiclePrice->SetActive(true);
        // PriceOf throws for a robot without a price, so an owned robot can be shown without one
        // but an unowned robot cannot.
        price->text = std::to_string(PriceOf(n));
        lockImage->SetActive(true);
        playButton->SetActive(false);
        buyButton->SetActive(true);
    }
    totalEarning->text = std::to_string(Preferences::Instance()->Coins());
}

void BusSelection::SetSpecsAndGUn() {
    const std::size_t count = buses.size();
    // Checked before the loop, so a short list changes nothing on screen instead of leaving the
    // models half hidden.
    if (specs.size() < count)
        throw std::out_of_range("BusSelection on '" + Owner().Name() + "': specs has " +
                                std::to_string(specs.size()) + " panels for " + std::to_string(count) +
                                " robots");
    // Hides every pair first, so it does not matter which robot was on show before.
    for (std::size_t i = 0; i < count; ++i) {
        specs[i]->SetActive(false);
        buses[i]->SetActive(false);
    }
    // A robot number of 0 or less turns into a huge unsigned index here, so the one comparison
    // below rejects numbers that are too low as well as too high.
    const std::size_t shown = static_cast<std::size_t>(vehcileNumber - 1);
    if (shown >= count)
        throw std::out_of_range("BusSelection on '" + Owner().Name() + "': robot " +
                                std::to_string(vehcileNumber) + " has no display model (" +
                                std::to_string(count) + " robots)");
    buses[shown]->SetActive(true);
    specs[shown]->SetActive(true);
}

void BusSelection::LeftFun() {
    Browse(-1);
}

void BusSelection::RightFun() {
    Browse(+1);
}

void BusSelection::Browse(int step) {
    const int count = static_cast<int>(buses.size());
    if (count == 0)
        throw std::out_of_range("BusSelection on '" + Owner().Name() + "': buses is empty");
    // With 4 robots, left from position 0 gives -1, which wraps to 3 and shows robot 4; right from
    // position 3 gives 4, which wraps to 0 and shows robot 1.
    activeObjectIdx += step;
    if (activeObjectIdx < 0)
        activeObjectIdx = count - 1;
    else if (activeObjectIdx >= count)
        activeObjectIdx = 0;
    vehcileNumber = activeObjectIdx + 1;
    SetLock();
    SetSpecsAndGUn();
}

void BusSelection::BuyButton() {
    const int n = vehcileNumber;
    Preferences& profile = *Preferences::Instance();
    const int coins = profile.Coins();
    // Looked up before anything changes, so a robot without a price throws with the coins
    // untouched.
    const int cost = PriceOf(n);
    // The ownership test keeps a robot from being paid for twice; an owned robot takes the same
    // branch as too few coins. Coins equal to the price are enough.
    if (coins < cost || Preferences::Store().GetInt(StoredKeys::Vehicle(n), 0) != 0) {
        notEnoughCoins->SetActive(true);
        GetWorld().Log().Info("yOU DON HAVE ENOUGH  CASH");
    } else {
        buyButton->SetActive(false);
        // The setter saves the profile at once: 500 coins and a price of 300 leave 200 stored.
        profile.Coins(coins - cost);
        engine::SettingsStore& store = Preferences::Store();
        // Has to be written before SetLock, which reads this key to swap the buy button for the
        // play button.
        store.SetInt(StoredKeys::Vehicle(n), 1);
        store.Flush();
        SetLock();
    }
    totalEarning->text = std::to_string(profile.Coins());
}

void BusSelection::SelectVehicle() {
    Load_Screen->SetActive(true);
    if (Owned(vehcileNumber)) {
        // Set before the load begins, so the choice is in the session by the time the gameplay
        // scene comes up.
        GameManager::Instance()->vehicleSelected = vehcileNumber;
        StartCoroutine(LoadSequence());
    } else {
        GetWorld().Log().Info("Please puy the Bus first");
    }
}

// Advances once a frame, so the bar keeps moving while the scene loads in the background. The
// handle is kept in a member because LoadProgress reads it too.
engine::Routine BusSelection::LoadSequence() {
    async = frontend::Scenes(GetWorld()).LoadSceneAsync(static_cast<int>(Scenes::GamePlay));
    // An abandoned load may never report done, so it has to end the loop as well.
    while (!async->IsDone() && !async->IsAbandoned()) {
        FillBar.Show(async->Progress());
        co_await engine::NextFrame();
    }
}

void BusSelection::BackButton() {
    engine::SceneManager& scenes = frontend::Scenes(GetWorld());
    // Relies on the order in Scenes: from BusSelection, 3 - 1 = 2 is LevelSelect.
    scenes.LoadScene(scenes.ActiveSceneIndex() - 1);
}

bool BusSelection::Owned(int robot) const {
    return Preferences::Store().GetInt(StoredKeys::Vehicle(robot), 0) == 1;
}

int BusSelection::PriceOf(int robot) const {
    const std::size_t at = static_cast<std::size_t>(robot - 1);
    // The test for robot < 1 also covers the index above, which wraps to a huge number for robot
    // 0.
    if (robot < 1 || at >= prices.size())
        throw std::out_of_range("BusSelection on '" + Owner().Name() + "': robot " + std::to_string(robot) +
                                " has no price (prices has " + std::to_string(prices.size()) + " entries)");
    return prices[at];
}

// vehcileNumber is static and goes through accessors instead of a member pointer. asyncProgress is
// read-only and gives 0 until a load was requested.
void BusSelection::Describe(engine::TypeBuilder<BusSelection>& type) {
    type.Field("buses", &BusSelection::buses)
        .Field("specs", &BusSelection::specs)
        .Field("prices", &BusSelection::prices)
        .Field("lockImage", &BusSelection::lockImage)
        .Field("buyButton", &BusSelection::buyButton)
        .Field("playButton", &BusSelection::playButton)
        .Field("totalEarning", &BusSelection::totalEarning)
        .Field("price", &BusSelection::price)
        .Property("vehcileNumber", &BusSelection::GetVehcileNumber, &BusSelection::SetVehcileNumber)
        .Field("activeObjectIdx", &BusSelection::activeObjectIdx)
        .Field("vehiclePrice", &BusSelection::vehiclePrice)
        .Field("Load_Screen", &BusSelection::Load_Screen)
        .ReadOnly("asyncProgress", &BusSelection::LoadProgress)
        .Field("FillBar", &BusSelection::FillBar)
        .Field("notEnoughCoins", &BusSelection::notEnoughCoins)
        .Operation("SetLock", &BusSelection::SetLock)
        .Operation("SetSpecsAndGUn", &BusSelection::SetSpecsAndGUn)
        .Operation("LeftFun", &BusSelection::LeftFun)
        .Operation("RightFun", &BusSelection::RightFun)
        .Operation("BuyButton", &BusSelection::BuyButton)
        .Operation("SelectVehicle", &BusSelection::SelectVehicle)
        .Operation("BackButton", &BusSelection::BackButton);
}
