#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/SingletonPattern.h"
#include "game/level/Game_Dialogues.h"
#include "game/level/Level_Data.h"
#include "game/level/SFX_Objects.h"
#include "packages/minimap/Minimap.h"

#include <vector>

// The gameplay scene's level driver: starts the chosen level, runs its timer and objective
// count, ends it with the result panels, and holds the scene references the rest of the
// gameplay code reaches through Instance. Its object is tagged "GameController".
class LevelManager : public SingletonPattern<LevelManager> {
public:
    static constexpr const char* TypeName = "LevelManager";
    static void Describe(engine::TypeBuilder<LevelManager>& type);

    engine::Ref<engine::GameObject> HelpImage;       // hint image of the obstacle-clearing task
    engine::Ref<engine::GameObject> TransformButton; // the transform button
    engine::Ref<engine::GameObject> ParkingImage;    // parking-progress panel; first child has a fill image
    engine::Ref<engine::GameObject> TowButton;       // the tow button
    engine::Ref<engine::GameObject> TowStopBtn;      // the stop-towing button
    bool usingBusSelection = false;             // the player's materials take the chosen robot's textures
    engine::Ref<engine::GameObject> PlayerMain; // the active player object: vehicle or robot
    engine::Ref<engine::RenderTexture> rt;      // its contents are discarded at level start
    Game_Dialogues Game_Elements;               // the gameplay panels
    SFX_Objects SFX_Elements;                   // the gameplay sounds
    std::vector<Level_Data> Levels;             // level n is Levels[n - 1]
    int Current = 0;                            // level in play, from 1
    bool isTimerEnabled = false;                // the level timer runs for the level in play
    engine::Ref<engine::GameObject> player;     // declared; unused
    bool Transformed = false;                   // false: vehicle, true: robot
    std::vector<engine::Ref<engine::GameObject>> Players;             // [0] the vehicle, [1] the robot
    engine::Ref<minimap::Minimap> MiniMap;                            // follows PlayerMain
    engine::Ref<engine::AudioSource> TransformSound;                  // declared; unused
    std::vector<engine::Ref<engine::AudioClip>> TransformationSounds; // declared; unused
    engine::Ref<engine::GameObject> transformer;                      // the transformation animation object
    engine::Ref<engine::GameObject> TpsSet;                           // the robot's on-screen controls
    engine::Ref<engine::Text> ScoreUpdate;                            // declared; unused
    engine::Ref<engine::GameObject> CarCamera;                        // the vehicle's chase camera
    engine::Ref<engine::GameObject> TpsCamera;                        // the robot's third-person camera
    std::vector<engine::Ref<engine::Texture>> TruckTex;               // vehicle textures, one per robot
    std::vector<engine::Ref<engine::Texture>> TruckBodyTex;           // vehicle body textures, one per robot
    std::vector<engine::Ref<engine::Texture>> RobotTex;               // robot textures, one per robot
    engine::Ref<engine::Material> RobotMat;                           // shared robot material
    engine::Ref<engine::Material> TruckMat;                           // shared vehicle material
    engine::Ref<engine::Material> TruckBody;                          // shared vehicle body material
    std::vector<engine::Ref<engine::GameObject>> cutScenes; // the driver's own cutscenes, one per level
    engine::Ref<engine::Text> levelCoins;                   // coins of the completed level
    engine::Ref<engine::GameObject> totalCoins;             // coin total; first child has a text widget
    engine::Ref<engine::GameObject> fadeImg;                // full-screen fade of the driver's own cutscene
    std::vector<engine::Ref<engine::GameObject>> cutScenesObj; // hidden while a cutscene plays
    engine::Ref<engine::GameObject> TowAnimation;              // the tow-hook animation object
    engine::Ref<engine::Template> explosion;                   // placed at the player when it dies
    int StartLevel = 1;                   // level played when none was chosen in this run
    float LevelTime = 0.0f;               // remaining seconds of the countdown
    int Objectives = 0;                   // objectives still to meet; 0 or below: won
    float y = 0.0f;                       // player heading in degrees at a transformation
    engine::Ref<engine::GameObject> bomb; // declared; unused
    std::vector<engine::Ref<engine::AudioSource>> allAudioSource; // filled when all sounds stop
    engine::Ref<engine::GameObject>
        RefusedPanel;                      // shown, instead of a level, when the chosen one cannot be played
    engine::Ref<engine::Text> RefusedText; // on RefusedPanel: which level, and where to go instead

    void Awake() override;
    void Start() override;

    // Freezes game time and audio and shows the level's instruction.
    void ShowInstruction();
    // The instruction panel's button: lets the game run, places the player, starts the timer.
    void HideInstruction();
    // Hide, respectively show, every object of cutScenesObj, in order.
    void CutSceneObjDeActive();
    void CutSceneObjActive();

    // Asked after every objective event and every loss: starts the outcome when won or lost.
    void OnLevelCheck();
    void PauseGame();
    void ResumeGame();
    void RetryLevel();
    // Raises the level; after every third level goes to the level selection.
    void NextLevel();
    void MainMenu();
    void OnShowLeaderBoard();
    void OnAddScoreToLeaderBorad();
    // The transform button, with its own button: swaps PlayerMain between the vehicle and the
    // robot through the 2 s transformation. The button stays disabled until it has ended.
    // Ignored until the player has been placed, and while PlayerMain is not in play.
    void Transform(engine::Ref<engine::Button> transformButton);
    // The tow button: shows TowAnimation, which plays the hook for the current tow job.
    void Tow();
    // The stop-towing button: the hook animation's TowStop hangs the car from the crane.
    void TowStop();

    // Every level record a scene file gives, checked as the file is read: one line per
    // unplayable record (field "Levels": [i] level i+1: ...).
    void CheckLevels(std::vector<std::string>& problems) const;

    // The record of the level in play, or null when Current names none.
    const Level_Data* CurrentLevelData() const;
    // The instruction panel has been answered and the vehicle put in play.
    bool PlayerPlaced() const { return playerPlaced_; }

private:
    void ActivateLevel();
    void ShowRefusal();
    void SpawnPlayer();
    // Puts PlayerMain, shown or hidden, at the level's spawn, with the chase camera behind it.
    void PlaceAtSpawn(const Level_Data& level);
    engine::Routine ActiveCutScene();
    void GameTimer();
    void StartLevelTimer();
    engine::Routine OnLevelStatus();
    void UpdateLevel();
    void StopAllSounds();
    void ShowAds(int sequence);
    engine::Routine TotalCoins();
    void PauseAudio(bool paused);
    void LoadScene(int buildIndex);
    void StartOutcome();
    // The transformation: the transformer stands at Location for 2 s of game time, then the
    // other form appears there (the robot 2 units up, the vehicle 1 unit up).
    engine::Routine SpawnHero(engine::Vector3 Location, engine::Quaternion Rotation,
                              engine::Ref<engine::Button> transformButton);

    bool refused_ = false;        // the level in play could not be started; see Awake
    bool outcomeStarted_ = false; // this level start has its one outcome sequence
    bool playerPlaced_ = false;   // SpawnPlayer has put the vehicle in play
};
