#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"

#include <memory>
#include <vector>

// The robot selection: browse the robots, buy one with coins, start the chosen level with an
// owned one. Ownership is stored per robot under "Vehicle" + number; robot 1 is always owned.
class BusSelection : public engine::Component {
public:
    static constexpr const char* TypeName = "BusSelection";
    static void Describe(engine::TypeBuilder<BusSelection>& type);

    std::vector<engine::Ref<engine::GameObject>> buses; // display model of robot n at n - 1
    std::vector<engine::Ref<engine::GameObject>> specs; // robot detail panels (figures and gun), same order
    std::vector<int> prices;                            // coins, same order
    engine::Ref<engine::GameObject> lockImage;          // shown while the robot on show is not owned
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<engine::GameObject> playButton;   // select, starts the level
    engine::Ref<engine::Text> totalEarning;       // the player's coins
    engine::Ref<engine::Text> price;              // price of the robot on show
    static inline int vehcileNumber = 1;          // robot on show, from 1; one for the class
    int activeObjectIdx = 0;                      // position of the robot on show in `buses`
    engine::Ref<engine::GameObject> vehiclePrice; // price tag holding `price`
    engine::Ref<engine::GameObject> Load_Screen;
    std::shared_ptr<engine::SceneLoadHandle> async; // the background load once requested
    engine::ProgressBar FillBar;                    // loading progress 0..1: a slider or a filled image
    engine::Ref<engine::GameObject> notEnoughCoins; // the coins do not suffice

    // Reports scene data the selection cannot work with (no robots, missing panels or prices).
    void Awake() override;
    // Robot 1 on show and owned, its lock state shown.
    void OnEnable() override;
    // Normal speed, an empty bar, then "RobotSelection" and the scene's ad calls.
    void Start() override;

    // Shows whether robot vehcileNumber is owned (select) or for sale (price, lock, buy).
    void SetLock();
    // Shows only the display model and panel of robot vehcileNumber.
    void SetSpecsAndGUn();
    // The arrows: the previous or next robot, wrapping round at either end.
    void LeftFun();
    void RightFun();
    // Buys the robot on show when the coins suffice and it is not owned yet.
    void BuyButton();
    // Select: with an owned robot, puts it in the session and loads the gameplay scene.
    void SelectVehicle();
    // Loads the active scene's index minus 1: the level selection.
    void BackButton();

private:
    engine::Routine LoadSequence();
    void Browse(int step);
    bool Owned(int robot) const;
    int PriceOf(int robot) const;
    int GetVehcileNumber() const { return vehcileNumber; }
    void SetVehcileNumber(int robot) { vehcileNumber = robot; }
    float LoadProgress() const { return async ? async->Progress() : 0.0f; }
};
