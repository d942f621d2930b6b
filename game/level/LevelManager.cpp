#include "game/level/LevelManager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Color.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/core/Preferences.h"
#include "game/core/Scenes.h"
#include "game/core/StoredKeys.h"
#include "game/level/LevelRecordCheck.h"
#include "game/level/TimerText.h"
#include "game/level/TowJobCheck.h"
#include "game/services/AdService.h"
#include "game/services/AnalyticsService.h"
#include "game/services/LeaderboardService.h"
#include "packages/vehicle/ChaseCamera.h"

#include <cstdint>
#include <string>

namespace {
constexpr const char* TimerCall = "GameTimer";
constexpr float TimerPeriod = 1.0f;    // seconds of game time between timer ticks
constexpr float OutcomeDelay = 2.0f;   // seconds from the result sound to the result panel
constexpr float CountDownWarning = 15; // remaining seconds from which the timer turns red
constexpr float CutSceneFade = 1.0f;   // seconds the fade image covers the end of a cutscene
constexpr float CoinStepDelay = 0.05f; // seconds between steps of the coin count-up
constexpr int CoinStep = 20;           // coins added per step of the count-up
constexpr float TransformTime = 2.0f;  // seconds of game time the transformer stands in
constexpr float RobotRise = 2.0f;      // units above the vehicle's spot where the robot appears
constexpr float VehicleRise = 1.0f;    // units above the robot's spot where the vehicle appears

bool IsLost() {
    return GameManager::Instance()->GameStatus == GameManager::LostStatus;
}

// The sound source on `sound`'s object; a missing one stops the caller like any missing reference.
engine::AudioSource& SourceOn(engine::GameObject& sound) {
    return engine::Ref<engine::AudioSource>(sound.GetComponent<engine::AudioSource>()).Required();
}

void Place(engine::GameObject& object, engine::Vector3 position, engine::Quaternion rotation) {
    engine::Transform& t = object.GetTransform();
    t.SetPosition(position);
    t.SetRotation(rotation);
}

// Operation arguments here are plain values; nothing is looked up by name.
struct NoReferences : engine::RefResolver {
    engine::GameObject* ResolveObject(const engine::Json& key, std::string& error) override {
        error = "no object " + engine::JsonPreview(key) + " here";
        return nullptr;
    }
};

// Calls a public operation of a component on `object` by the names scene bindings use. The
// robot's camera rig belongs to the player module, which builds on this one, so the level
// driver reaches it as a button would. A missing component stops the caller like any missing
// reference; an operation that cannot take `arg` is logged and false.
bool CallOperation(engine::GameObject& object, const char* typeName, const char* operation,
                   const engine::Json& arg) {
    engine::Component* component = object.GetComponentByTypeName(typeName);
    if (!component)
        engine::ThrowMissingReference(typeName);
    const engine::OperationInfo* info = component->Type().FindOperation(operation);
    std::function<void()> call;
    NoReferences refs;
    const std::string error = info ? info->bind(*component, arg, refs, call) : "no such operation";
    if (!error.empty()) {
        object.GetWorld().Log().Error(std::string(typeName) + "." + operation + " on '" + object.Name() +
                                      "': " + error);
        return false;
    }
    call();
    return true;
}
} // namespace

void LevelManager::Describe(engine::TypeBuilder<LevelManager>& type) {
    type.Field("HelpImage", &LevelManager::HelpImage);
    type.Field("TransformButton", &LevelManager::TransformButton);
    type.Field("ParkingImage", &LevelManager::ParkingImage);
    type.Field("TowButton", &LevelManager::TowButton);
    type.Field("TowStopBtn", &LevelManager::TowStopBtn);
    type.Field("usingBusSelection", &LevelManager::usingBusSelection);
    type.Field("PlayerMain", &LevelManager::PlayerMain);
    type.Field("rt", &LevelManager::rt);
    type.Field("Game_Elements", &LevelManager::Game_Elements);
    type.Field("SFX_Elements", &LevelManager::SFX_Elements);
    type.Field("Levels", &LevelManager::Levels);
    type.Field("Current", &LevelManager::Current);
    type.Field("isTimerEnabled", &LevelManager::isTimerEnabled);
    type.Field("player", &LevelManager::player);
    type.Field("Transformed", &LevelManager::Transformed);
    type.Field("Players", &LevelManager::Players);
    type.Field("MiniMap", &LevelManager::MiniMap);
    type.Field("TransformSound", &LevelManager::TransformSound);
    type.Field("TransformationSounds", &LevelManager::TransformationSounds);
    type.Field("transformer", &LevelManager::transformer);
    type.Field("TpsSet", &LevelManager::TpsSet);
    type.Field("ScoreUpdate", &LevelManager::ScoreUpdate);
    type.Field("CarCamera", &LevelManager::CarCamera);
    type.Field("TpsCamera", &LevelManager::TpsCamera);
    type.Field("TruckTex", &LevelManager::TruckTex);
    type.Field("TruckBodyTex", &LevelManager::TruckBodyTex);
    type.Field("RobotTex", &LevelManager::RobotTex);
    type.Field("RobotMat", &LevelManager::RobotMat);
    type.Field("TruckMat", &LevelManager::TruckMat);
    type.Field("TruckBody", &LevelManager::TruckBody);
    type.Field("cutScenes", &LevelManager::cutScenes);
    type.Field("levelCoins", &LevelManager::levelCoins);
    type.Field("totalCoins", &LevelManager::totalCoins);
    type.Field("fadeImg", &LevelManager::fadeImg);
    type.Field("cutScenesObj", &LevelManager::cutScenesObj);
    type.Field("TowAnimation", &LevelManager::TowAnimation);
    type.Field("explosion", &LevelManager::explosion);
    type.Field("StartLevel", &LevelManager::StartLevel);
    type.Field("LevelTime", &LevelManager::LevelTime);
    type.Field("Objectives", &LevelManager::Objectives);
    type.Field("y", &LevelManager::y);
    type.Field("bomb", &LevelManager::bomb);
    type.Field("allAudioSource", &LevelManager::allAudioSource);
    type.Field("RefusedPanel", &LevelManager::RefusedPanel);
    type.Field("RefusedText", &LevelManager::RefusedText);
    type.Check(&LevelManager::CheckLevels);

    type.Operation("ShowInstruction", &LevelManager::ShowInstruction);
    type.Operation("HideInstruction", &LevelManager::HideInstruction);
    type.Operation("CutSceneObjDeActive", &LevelManager::CutSceneObjDeActive);
    type.Operation("CutSceneObjActive", &LevelManager::CutSceneObjActive);
    type.Operation("OnLevelCheck", &LevelManager::OnLevelCheck);
    type.Operation("PauseGame", &LevelManager::PauseGame);
    type.Operation("ResumeGame", &LevelManager::ResumeGame);
    type.Operation("RetryLevel", &LevelManager::RetryLevel);
    type.Operation("NextLevel", &LevelManager::NextLevel);
    type.Operation("MainMenu", &LevelManager::MainMenu);
    type.Operation("OnShowLeaderBoard", &LevelManager::OnShowLeaderBoard);
    type.Operation("OnAddScoreToLeaderBorad", &LevelManager::OnAddScoreToLeaderBorad);
    type.Operation("Transform", &LevelManager::Transform);
    type.Operation("Tow", &LevelManager::Tow);
    type.Operation("TowStop", &LevelManager::TowStop);
}

const Level_Data* LevelManager::CurrentLevelData() const {
    if (Current < 1 || Current > static_cast<int>(Levels.size()))
        return nullptr;
    return &Levels[static_cast<std::size_t>(Current - 1)];
}

void LevelManager::CheckLevels(std::vector<std::string>& problems) const {
    for (std::size_t i = 0; i < Levels.size(); ++i)
        if (std::string why = CheckLevelRecord(Levels[i], static_cast<int>(i) + 1); !why.empty())
            problems.push_back("field \"Levels\": [" + std::to_string(i) + "] " + why);
}

void LevelManager::Awake() {
    GameManager& session = *GameManager::Instance();
    if (session.SessionStatus != 1)
        session.CurrentLevel = StartLevel;
    Current = session.CurrentLevel;

    // Bad level data is refused when the scene loads, not halfway through a level: every
    // unplayable record is logged, and when the chosen level is one of them (or does not
    // exist) the driver does not start it at all. The scene then stays as loaded: no level
    // object, no instruction panel, no events.
    engine::Logger& log = GetWorld().Log();
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        const std::string problem = CheckLevelRecord(Levels[i], static_cast<int>(i) + 1);
        if (!problem.empty())
            log.Error("LevelManager on '" + Owner().Name() + "': " + problem);
    }
    const Level_Data* chosen = CurrentLevelData();
    const std::string towProblem =
        chosen ? CheckTowJobs(*chosen, Current, TowAnimation.Get()) : std::string();
    if (!towProblem.empty())
        log.Error("LevelManager on '" + Owner().Name() + "': " + towProblem);
    const Level_Data* level = CurrentLevelData();
    if (!level) {
        log.Error("LevelManager on '" + Owner().Name() + "': level " + std::to_string(Current) +
                  " does not exist (the scene has " + std::to_string(Levels.size()) +
                  " levels, numbered from 1); the level is not started");
        refused_ = true;
    } else if (!CheckLevelRecord(*level, Current).empty() || !towProblem.empty()) {
        log.Error("LevelManager on '" + Owner().Name() + "': level " + std::to_string(Current) +
                  " is refused and not started");
        refused_ = true;
    }
}

void LevelManager::Start() {
    if (refused_) {
        ShowRefusal();
        return; // the reason is logged in Awake
    }
    GameManager::Instance()->GameStatus.clear();
    outcomeStarted_ = false;
    rt->Release();
    if (CurrentLevelData()->isTimeBased) {
        isTimerEnabled = true;
        Game_Elements.Timer->SetActive(true);
    } else {
        isTimerEnabled = false;
        Game_Elements.Timer->SetActive(false);
    }
    ActivateLevel();
    AdService::DismissLargeBanner();
    AdService::DisplayBanner();
    AnalyticsService::ReportEvent("LevelStarted_" + std::to_string(Current));
    engine::SettingsStore& store = Preferences::Store();
    store.SetInt(StoredKeys::LevelStart, 1);
    store.Flush();
}

// A refused level starts nothing; rather than an empty scene, the player is told and offered
// the way back to the menu (the panel's button calls MainMenu).
void LevelManager::ShowRefusal() {
    // A scene without the panel keeps only the logged refusal.
    if (engine::Text* text = RefusedText.Get())
        text->text = "Level " + std::to_string(Current) + " cannot be played. Choose another from the menu.";
    if (engine::GameObject* panel = RefusedPanel.Get())
        panel->SetActive(true);
}

void LevelManager::ActivateLevel() {
    const Level_Data* level = CurrentLevelData();
    if (!level)
        return;
    // Showing the level runs its LevelArchitecture at once, before the counts are copied.
    level->LevelObject->SetActive(true);
    level = CurrentLevelData();
    Objectives = level->Objective;
    LevelTime = level->LevelTime;
}

void LevelManager::PauseAudio(bool paused) {
    if (auto* audio = GetWorld().GetSystem<engine::AudioSystem>())
        audio->SetPaused(paused);
}

void LevelManager::ShowInstruction() {
    PauseAudio(true);
    const Level_Data* level = CurrentLevelData();
    if (!level)
        return;
    // The camera frames the level from behind the spawn while the panel is read; frozen time
    // would otherwise hold it wherever it last saw the hidden vehicle.
    PlaceAtSpawn(*level);
    Game_Elements.InstructionText->text = level->Instruction;
    Game_Elements.Instruction_Panel->SetActive(true);
    GetWorld().SetTimeScale(0.0f);
}

void LevelManager::HideInstruction() {
    if (refused_)
        return;
    PauseAudio(false);
    GetWorld().SetTimeScale(1.0f);
    Game_Elements.Instruction_Panel->SetActive(false);
    SpawnPlayer();
    if (isTimerEnabled)
        StartLevelTimer();
    MiniMap->SetTarget(PlayerMain);
}

void LevelManager::StartLevelTimer() {
    InvokeRepeating(
        TimerCall, [this] { GameTimer(); }, 0.0f, TimerPeriod);
}

void LevelManager::SpawnPlayer() {
    if (usingBusSelection) {
        const int robot = GameManager::Instance()->vehicleSelected;
        const std::size_t k = static_cast<std::size_t>(robot - 1);
        if (robot < 1 || k >= TruckTex.size() || k >= RobotTex.size() || k >= TruckBodyTex.size()) {
            GetWorld().Log().Error(
                "LevelManager on '" + Owner().Name() + "': robot " + std::to_string(robot) +
                " has no textures (TruckTex " + std::to_string(TruckTex.size()) + ", RobotTex " +
                std::to_string(RobotTex.size()) + ", TruckBodyTex " + std::to_string(TruckBodyTex.size()) +
                " entries, robots count from 1); the materials keep their textures");
        } else {
            TruckMat->SetMainTexture(TruckTex[k]);
            RobotMat->SetMainTexture(RobotTex[k]);
            TruckBody->SetMainTexture(TruckBodyTex[k]);
        }
    }
    PlayerMain->SetActive(true);
    playerPlaced_ = true;
    if (const Level_Data* level = CurrentLevelData())
        PlaceAtSpawn(*level);
}

void LevelManager::PlaceAtSpawn(const Level_Data& level) {
    const engine::Transform& spawn = level.SpawnPoint->GetTransform();
    Place(*PlayerMain, spawn.Position(), spawn.Rotation());
    // A jump across the level is no drive to follow: the camera starts behind the vehicle.
    if (auto* camera = CarCamera->GetComponent<vehicle::ChaseCamera>())
        camera->Snap();
}

void LevelManager::CutSceneObjDeActive() {
    for (const auto& object : cutScenesObj)
        object->SetActive(false);
}

void LevelManager::CutSceneObjActive() {
    for (const auto& object : cutScenesObj)
        object->SetActive(true);
}

engine::Routine LevelManager::ActiveCutScene() {
    // Kept for levels that play the driver's own cutscene; the level start uses the levels'
    // own (LevelArchitecture) and nothing starts this one yet.
    const int level = Current;
    const Level_Data* record = CurrentLevelData();
    if (!record || level > static_cast<int>(cutScenes.size())) {
        GetWorld().Log().Error("LevelManager on '" + Owner().Name() + "': level " + std::to_string(level) +
                               " has no cutscene of its own");
        co_return;
    }
    const auto index = static_cast<std::size_t>(level - 1);
    cutScenes[index]->SetActive(true);
    CarCamera->SetActive(false);
    CutSceneObjDeActive();
    co_await engine::Wait(record->cutSceneTime);
    fadeImg->SetActive(true);
    co_await engine::Wait(CutSceneFade);
    cutScenes[index]->SetActive(false);
    CarCamera->SetActive(true);
    SpawnPlayer();
    ActivateLevel();
    CutSceneObjActive();
    if (isTimerEnabled)
        StartLevelTimer();
    fadeImg->SetActive(false);
    MiniMap->SetTarget(PlayerMain);
}

void LevelManager::GameTimer() {
    if (LevelTime >= 0.0f && !IsLost() && Objectives >= 1)
        LevelTime -= 1.0f;
    engine::Text& text = *Game_Elements.Timer_txt;
    text.text = FormatTimer(LevelTime);
    if (LevelTime > 0.0f && LevelTime <= CountDownWarning) {
        text.color = engine::Color::Red();
        SFX_Elements.CoundDownSFX->SetActive(true);
    } else if (LevelTime == 0.0f && !IsLost() && Objectives >= 1) {
        GameManager::Instance()->GameStatus = GameManager::LostStatus;
        SFX_Elements.CoundDownSFX->SetActive(false);
        OnLevelCheck();
    }
}

void LevelManager::OnLevelCheck() {
    const Level_Data* level = CurrentLevelData();
    if (refused_ || !level)
        return;
    if (Objectives == 1 && level->spot)
        level->spot->SetActive(true);
    // Deliberately one outcome per level start: once a check has found the level won or
    // lost, later checks start nothing (no second result sound, payment, event or ad
    // request). The outcome still decides between win and loss after its wait, so a loss in
    // those 2 s ends in the failure panel, unpaid.
    if (Objectives <= 0) {
        if (outcomeStarted_)
            return;
        StopAllSounds();
        engine::GameObject& sound = *SFX_Elements.LevelCompleteSFX;
        sound.SetActive(true);
        SourceOn(sound).SetEnabled(true);
        StartOutcome();
    } else if (IsLost()) {
        if (outcomeStarted_)
            return;
        engine::GameObject& sound = *SFX_Elements.LevelFailedSFX;
        sound.SetActive(true);
        SourceOn(sound).SetEnabled(true);
        StartOutcome();
    }
}

void LevelManager::StartOutcome() {
    outcomeStarted_ = true;
    StartCoroutine(OnLevelStatus());
}

engine::Routine LevelManager::OnLevelStatus() {
    co_await engine::Wait(OutcomeDelay);
    CancelInvoke();
    SFX_Elements.CoundDownSFX->SetActive(false);
    const std::string level = std::to_string(Current);
    if (IsLost()) {
        Game_Elements.LevelFailed->SetActive(true);
        AnalyticsService::ReportEvent("LevelFailed_" + level);
        ShowAds(3);
    } else {
        UpdateLevel();
        const bool last = Current == static_cast<int>(Levels.size());
        (last ? Game_Elements.FinalComplete : Game_Elements.LevelComplete)->SetActive(true);
        levelCoins->text = std::to_string(CurrentLevelData()->coins);
        AnalyticsService::ReportEvent("LevelCompleted_" + level);
        ShowAds(4);
    }
}

void LevelManager::UpdateLevel() {
    const Level_Data* level = CurrentLevelData();
    if (!level)
        return;
    Preferences& profile = *Preferences::Instance();
    profile.Coins(Preferences::AddCoins(profile.Coins(), level->coins, &GetWorld().Log()));
    if (Current == profile.Level() && Current < static_cast<int>(Levels.size()))
        profile.Level(profile.Level() + 1);
}

void LevelManager::StopAllSounds() {
    allAudioSource.clear();
    for (engine::AudioSource* source : GetWorld().FindObjectsOfType<engine::AudioSource>())
        allAudioSource.emplace_back(source);
    for (const auto& source : allAudioSource)
        source->SetEnabled(false);
}

void LevelManager::ShowAds(int sequence) {
    AdService::RequestInterstitial(sequence);
}

void LevelManager::PauseGame() {
    ShowAds(2);
    GetWorld().SetTimeScale(0.0f);
    PauseAudio(true);
}

void LevelManager::ResumeGame() {
    GetWorld().SetTimeScale(1.0f);
    PauseAudio(false);
}

void LevelManager::LoadScene(int buildIndex) {
    auto* scenes = GetWorld().GetSystem<engine::SceneManager>();
    if (!scenes) {
        GetWorld().Log().Error("LevelManager: no scene manager to load scene " + std::to_string(buildIndex));
        return;
    }
    scenes->LoadScene(buildIndex);
}

void LevelManager::RetryLevel() {
    Game_Elements.LoadingScreen->SetActive(true);
    auto* scenes = GetWorld().GetSystem<engine::SceneManager>();
    LoadScene(scenes ? scenes->ActiveSceneIndex() : static_cast<int>(Scenes::GamePlay));
    GetWorld().SetTimeScale(1.0f);
}

void LevelManager::NextLevel() {
    if (Current == static_cast<int>(Levels.size()))
        return;
    GameManager& session = *GameManager::Instance();
    session.CurrentLevel += 1;
    session.SessionStatus = 1;
    Game_Elements.LoadingScreen->SetActive(true);
    // After levels 3, 6, 9, ... the player goes back to the level selection.
    if ((session.CurrentLevel - 1) % 3 == 0) {
        LoadScene(static_cast<int>(Scenes::LevelSelect));
    } else {
        LoadScene(static_cast<int>(Scenes::GamePlay));
        AdService::RequestInterstitial(5);
    }
}

void LevelManager::MainMenu() {
    Game_Elements.LoadingScreen->SetActive(true);
    LoadScene(static_cast<int>(Scenes::MainMenu));
}

void LevelManager::OnShowLeaderBoard() {}

void LevelManager::OnAddScoreToLeaderBorad() {
    auto* platform = GetWorld().GetSystem<engine::Platform>();
    if (!platform || !platform->IsNetworkReachable() || !LeaderboardService::IsSignedIn())
        return;
    engine::Ref<LevelManager> self(this);
    engine::World* world = &GetWorld();
    LeaderboardService::SubmitScore(Preferences::Instance()->Score(), GameManager::Instance()->leaderBoardID,
                                    [self, world](bool succeeded) {
                                        LevelManager* driver = self.Get();
                                        world->Guard(driver, "score submission", [&] {
                                            if (!succeeded)
                                                world->Log().Info("Update Score Fail");
                                            else if (driver)
                                                driver->Game_Elements.ScoreUploadDilod->SetActive(true);
                                        });
                                    });
}

engine::Routine LevelManager::TotalCoins() {
    // Not started by the level flow: it pays the level's coins itself, on top of UpdateLevel.
    totalCoins->SetActive(true);
    engine::GameObject* first = totalCoins->Child(0);
    engine::Ref<engine::Text> widget(first ? first->GetComponent<engine::Text>() : nullptr);
    widget->text.clear();
    const Level_Data* level = CurrentLevelData();
    if (!level)
        co_return;
    Preferences& profile = *Preferences::Instance();
    profile.Coins(Preferences::AddCoins(profile.Coins(), level->coins, &GetWorld().Log()));
    // Counted in 64 bits: the last step past a count near the 32-bit limit must not wrap.
    for (std::int64_t i = 0; i < profile.Coins(); i += CoinStep) {
        co_await engine::Wait(CoinStepDelay);
        widget->text = std::to_string(i);
    }
    widget->text = std::to_string(profile.Coins());
    GetWorld().SetTimeScale(0.0f);
}

void LevelManager::Transform(engine::Ref<engine::Button> transformButton) {
    // Only a form in play can change: before the player is placed (cutscene, instruction
    // panel) the vehicle still stands hidden, and a transformation would show the robot before
    // the level start has put the vehicle in play.
    if (!playerPlaced_ || !PlayerMain || !PlayerMain->ActiveInHierarchy())
        return;
    transformButton->SetEnabled(false);
    const engine::Transform& form = PlayerMain->GetTransform();
    const engine::Vector3 Location = form.Position();
    const engine::Quaternion Rotation = form.LocalRotation();
    y = form.EulerAngles().y;
    StartCoroutine(SpawnHero(Location, Rotation, transformButton));
}

engine::Routine LevelManager::SpawnHero(engine::Vector3 Location, engine::Quaternion Rotation,
                                        engine::Ref<engine::Button> transformButton) {
    transformer->SetActive(true);
    PlayerMain->SetActive(false);
    engine::Animator& animation =
        engine::Ref<engine::Animator>(transformer->GetComponent<engine::Animator>()).Required();
    if (!Transformed) {
        animation.SetLayerWeight(0, 1.0f);
        animation.SetLayerWeight(1, 0.0f);
        Place(*transformer, Location, Rotation);
        CarCamera->SetActive(false);
    } else {
        animation.SetLayerWeight(0, 0.0f);
        animation.SetLayerWeight(1, 1.0f);
        Place(*transformer, Location, Rotation);
    }
    co_await engine::Wait(TransformTime);

    transformer->SetActive(false);
    if (Transformed) {
        PlayerMain = Players.at(0);
        TpsCamera->SetActive(false);
        Players.at(0)->SetActive(true);
        MiniMap->SetTarget(PlayerMain);
        engine::Ref<vehicle::ChaseCamera>(CarCamera->GetComponent<vehicle::ChaseCamera>())
            ->SetTargetVehicle(PlayerMain);
        CarCamera->SetActive(true);
        TpsSet->SetActive(false);
        Transformed = false;
        Place(*PlayerMain, Location + engine::Vector3{0.0f, VehicleRise, 0.0f}, Rotation);
    } else {
        PlayerMain = Players.at(1);
        if (!CallOperation(*TpsCamera, "CameraManager", "Transform", y))
            co_return;
        Place(*PlayerMain, Location + engine::Vector3{0.0f, RobotRise, 0.0f}, Rotation);
        Players.at(1)->SetActive(true);
        TpsSet->SetActive(true);
        MiniMap->SetTarget(PlayerMain);
        Transformed = true;
        TpsCamera->SetActive(true);
    }
    transformButton->SetEnabled(true);
}

void LevelManager::Tow() {
    TowAnimation->SetActive(true);
}

void LevelManager::TowStop() {
    // The hook animation belongs to the missions, which build on this module.
    CallOperation(*TowAnimation, "TowController", "TowStop", engine::Json());
}
