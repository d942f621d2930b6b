/*
 * Builds a complete gameplay scene in code, so that tests can run the level driver frame by frame
 * and watch what it does. The LevelStage constructor registers its world, profile store and
 * recording services with the process-wide singletons, creates the scene objects and turns each
 * LevelSpec into a level. Open then wires a LevelManager to those objects; Play and Drive set the
 * session values first and go on from there, while Step and Run move time in fixed frames. Tests
 * read the outcome from the public pointers and recorded calls. The destructor withdraws the
 * registrations, so stages must follow one another and not overlap.
 */
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Preferences.h"
#include "game/core/SingletonPatternBase.h"
#include "game/level/LevelArchitecture.h"
#include "game/level/LevelManager.h"
#include "game/services/AdService.h"
#include "game/services/AnalyticsService.h"
#include "game/services/LeaderboardService.h"
#include "packages/adsdk/RecordingAds.h"
#include "packages/analytics/RecordingAnalytics.h"
#include "packages/leaderboard/RecordingLeaderboard.h"
#include "packages/minimap/Minimap.h"
#include "tests/engine/store/ScratchDir.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace level_test {

// As a float this lies slightly above 1/60, so 1.0 second divided by it comes out just under 60.
// Run therefore rounds to the nearest count and gets 60 frames, where cutting off the fraction
// would give 59.
constexpr float Frame = 1.0f / 60.0f; // the headless frame time

// What one level of a test scene holds.
struct LevelSpec {
    // The defaults describe a plain level with one objective and no countdown, so an empty {} in a
    // test's list is already playable.
    int objective = 1;
    bool timeBased = false;
    float time = 0.0f;
    int coins = 100;
    bool spot = false;
    bool cutscene = false;
    // Only reaches the level when cutscene is set; AddLevel ignores it otherwise.
    float cutsceneTime = 0.0f;
    bool towJob = false;
};

// The profile's store for the whole test process, kept in one scratch directory.
inline engine::SettingsStore& SharedStore() {
    // The directory is constructed before the store and so is destroyed after it, which keeps the
    // folder in place for as long as the store lives.
    static engine::test::ScratchDir dir;
    static engine::SettingsStore store({dir / "settings.json", nullptr});
    return store;
}

// A gameplay scene built in code: the level driver with every panel, sound and player
// object it uses, the levels of `specs`, and recording services. Fresh session state and an
// empty profile for every stage.
class LevelStage {
public:
    // The order matters: the world and store are registered before the singletons are used, the
    // services exist before they are set as backends, and the scene objects exist before Open
    // hands them to the driver. The driver itself is not created here, so a test can still change
    // objects or session values first.
    explicit LevelStage(const std::vector<LevelSpec>& specs) {
        constexpr int robots = 4;
        SingletonPatternBase::SetWorld(&world);
        Preferences::UseStore(&SharedStore());
        // The store outlives each stage, so without this reset coins and progress saved by an
        // earlier test would leak into this one.
        Preferences::Instance()->Reset();
        *GameManager::Instance() = GameManager{};

        ads = &world.AddSystem(std::make_unique<adsdk::RecordingAds>());
        events = &world.AddSystem(std::make_unique<analytics::RecordingAnalytics>());
        board = &world.AddSystem(std::make_unique<leaderboard::RecordingLeaderboard>(true, true));
        audio = &world.AddSystem(std::make_unique<engine::AudioSystem>());
        platform = &world.AddSystem(std::make_unique<engine::Platform>(&world.Log()));
        // The backends are static state that holds plain pointers into this stage's world; the
        // destructor has to clear them again.
        AdService::UseBackend(ads);
        AnalyticsService::UseBackend(events, &world.Log());
        LeaderboardService::UseBackend(board);

        clip.SetName("beep");
        clip.length = 30.0f;
        renderTexture.SetName("minimap view");
        // The order truck, robot, body is fixed: Open picks the materials by index 0, 1 and 2. It
        // differs from the order of the textures below.
        for (const char* name : {"truck", "robot", "body"}) {
            auto& material = materials.emplace_back(std::make_unique<engine::Material>());
            material->SetName(name);
        }
        // Textures are stored in groups of three, one group for each robot: truck, body, robot.
        // Robot 2, for example, owns indices 3, 4 and 5. Open relies on this grouping when it
        // fills the driver's three lists.
        for (int n = 1; n <= robots; ++n)
            for (const char* kind : {"truck", "body", "robot"}) {
                auto& texture = textures.emplace_back(std::make_unique<engine::Texture>());
                texture->SetName(std::string(kind) + " " + std::to_string(n));
            }

        // Panels start switched off, so a test that finds one active knows it was switched on
        // later.
        instructionPanel = &Hidden("Instruction_Panel");
        instructionText = &instructionPanel->AddComponent<engine::Text>();
        timerPanel = &Hidden("Timer");
        timerText = &world.CreateObject("Timer_txt", timerPanel).AddComponent<engine::Text>();
        levelComplete = &Hidden("LevelComplete");
        finalComplete = &Hidden("FinalComplete");
        levelFailed = &Hidden("LevelFailed");
        loading = &Hidden("LoadingScreen");
        scoreUploaded = &Hidden("ScoreUploadDilod");
        // Unlike the panels, the controls start active, which lets a test see a cutscene switch
        // them off.
        controls = &world.CreateObject("controls");
        levelCoins = &world.CreateObject("levelCoins", levelComplete).AddComponent<engine::Text>();
        completeSound = &Sound("LevelCompleteSFX");
        failedSound = &Sound("LevelFailedSFX");
        countdownSound = &Sound("CoundDownSFX");
        music = &world.CreateObject("music").AddComponent<engine::AudioSource>();
        music->clip = &clip;
        music->loop = true;
        // Both player objects carry the Player tag and start inactive; the vehicle is to appear
        // only once the instruction is dismissed.
        vehicle = &Hidden("CAR");
        vehicle->SetTag("Player");
        robot = &Hidden("Torvane 3rd Person Combat Player");
        robot->SetTag("Player");
        map = &world.CreateObject("MiniMap").AddComponent<minimap::Minimap>();

        for (std::size_t i = 0; i < specs.size(); ++i)
            AddLevel(specs[i], static_cast<int>(i) + 1);
    }

    // This body runs before the members are destroyed, so the static pointers are cleared while
    // the world and its services still exist.
    ~LevelStage() {
        AdService::UseBackend(nullptr);
        AnalyticsService::UseBackend(nullptr, nullptr);
        LeaderboardService::UseBackend(nullptr);
        SingletonPatternBase::SetWorld(nullptr);
    }

    // Puts the level driver into the world (its creation step runs now); the first Step runs
    // its start step.
    LevelManager& Open() {
        // The object is built outside the world because adopting it runs the driver's creation
        // step. Every reference assigned below must be in place by then.
        auto root = world.CreateDetached("GameController");
        root->SetTag("GameController");
        LevelManager& d = root->AddComponent<LevelManager>();
        d.usingBusSelection = true;
        d.PlayerMain = vehicle;
        d.Players = {vehicle, robot};
        d.rt = &renderTexture;
        d.MiniMap = map;
        d.CarCamera = &world.CreateObject("CarCamera");
        d.Game_Elements.LevelComplete = levelComplete;
        d.Game_Elements.FinalComplete = finalComplete;
        d.Game_Elements.LevelFailed = levelFailed;
        d.Game_Elements.Instruction_Panel = instructionPanel;
        d.Game_Elements.ScoreUploadDilod = scoreUploaded;
        d.Game_Elements.LoadingScreen = loading;
        d.Game_Elements.Timer = timerPanel;
        d.Game_Elements.Timer_txt = timerText;
        d.Game_Elements.InstructionText = instructionText;
        d.Game_Elements.controls = controls;
        d.SFX_Elements.LevelCompleteSFX = completeSound;
        d.SFX_Elements.LevelFailedSFX = failedSound;
        d.SFX_Elements.CoundDownSFX = countdownSound;
        d.levelCoins = levelCoins;
        d.TruckMat = materials[0].get();
        d.RobotMat = materials[1].get();
        d.TruckBody = materials[2].get();
        // Takes one group of three per turn, so i is 0, 3, 6 and 9 for the four robots and each
        // list gets four entries, robot 1 first. The bound i + 2 keeps an incomplete group from
        // being read past the end.
        for (std::size_t i = 0; i + 2 < textures.size(); i += 3) {
            d.TruckTex.emplace_back(textures[i].get());
            d.TruckBodyTex.emplace_back(textures[i + 1].get());
            d.RobotTex.emplace_back(textures[i + 2].get());
        }
        d.Levels = levels;
        // Runs after the standard wiring and before the adoption, so a test can override what was
        // set above as well as add to it.
        if (beforeOpen)
            beforeOpen(d);
        // Stored ahead of the adoption so that the pointer is already set while the creation step
        // runs. Moving root passes on ownership without moving the component, so the reference d
        // stays valid.
        driver = &d;
        world.Adopt(std::move(root));
        return d;
    }

    // Opens the scene and plays level `level` as if chosen in the level selection.
    LevelManager& Play(int level, int chosenRobot = 1) {
        // The session values are written before Open, so both the creation step and the start step
        // find them. SessionStatus 1 marks the level as chosen in this run; left at its fresh
        // value, the driver plays its StartLevel instead.
        GameManager::Instance()->CurrentLevel = level;
        GameManager::Instance()->SessionStatus = 1;
        GameManager::Instance()->vehicleSelected = chosenRobot;
        LevelManager& d = Open();
        Step();
        return d;
    }
    // Plays `level` up to the moment the player drives: the instruction panel is dismissed.
    LevelManager& Drive(int level) {
        // No frame runs after the dismissal, so a test measures its time from this moment and the
        // first timer tick is still to come.
        LevelManager& d = Play(level);
        d.HideInstruction();
        return d;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Frame(Frame);
    }
    // Frames for `seconds` of real time; as much game time passes while the time scale is 1.
    void Run(double seconds) { Step(static_cast<int>(std::lround(seconds / static_cast<double>(Frame)))); }

    // Compares whole names, so "LevelFailed_3" does not count "LevelFailed_30".
    int CountEvents(const std::string& name) const {
        int n = 0;
        for (const auto& e : events->Events())
            n += e == name ? 1 : 0;
        return n;
    }
    // The placements asked for by counted requests, in order.
    std::vector<int> Requested() const {
        // Banner and other recorded calls are skipped, so the result is the sequence of
        // interstitial requests alone.
        std::vector<int> placements;
        for (const auto& call : ads->Calls())
            if (call.call == "RequestInterstitial")
                placements.push_back(call.placement);
        return placements;
    }
    // Plays started on `source` so far that are still sounding.
    int Sounding(const engine::AudioSource& source) const {
        // Plays are matched by the name of the owning object, so sources on objects that share a
        // name are counted together.
        int n = 0;
        for (const auto& s : audio->Playing())
            n += s.object == source.Owner().Name() ? 1 : 0;
        return n;
    }
    // The object must have an AudioSource, as those made by Sound do; the result is dereferenced
    // unchecked.
    engine::AudioSource& SourceOf(engine::GameObject& object) const {
        return *object.GetComponent<engine::AudioSource>();
    }
    const GameManager& Session() const { return *GameManager::Instance(); }
    Preferences& Profile() const { return *Preferences::Instance(); }

    // Plain pointers to objects the world owns. The spot, cutscene, pickPoint and hiddenInCutscene
    // pointers stay null unless the LevelSpec asked for them.
    struct LevelObjects {
        engine::GameObject* root = nullptr;
        engine::GameObject* spawn = nullptr;
        engine::GameObject* spot = nullptr;
        engine::GameObject* cutscene = nullptr;
        engine::GameObject* pickPoint = nullptr;
        engine::GameObject* hiddenInCutscene = nullptr;
    };

    // Sets further driver fields before its creation step runs (the missions' scene references).
    std::function<void(LevelManager&)> beforeOpen;

    engine::World world;
    // The world owns these systems; the pointers only observe them and are valid as long as the
    // world is.
    adsdk::RecordingAds* ads = nullptr;
    analytics::RecordingAnalytics* events = nullptr;
    leaderboard::RecordingLeaderboard* board = nullptr;
    engine::AudioSystem* audio = nullptr;
    engine::Platform* platform = nullptr;

    // The audio sources and the driver keep the addresses of these assets, so they must stay where
    // they are once the scene is built.
    engine::AudioClip clip;
    engine::RenderTexture renderTexture;
    // Each asset is allocated on its own, so its address survives the growth of the vector while
    // the driver holds plain pointers to it.
    std::vector<std::unique_ptr<engine::Material>> materials; // truck, robot, body
    std::vector<std::unique_ptr<engine::Texture>> textures;   // per robot: truck, body, robot

    engine::GameObject* instructionPanel = nullptr;
    engine::Text* instructionText = nullptr;
    engine::GameObject* timerPanel = nullptr;
    engine::Text* timerText = nullptr;
    engine::GameObject* levelComplete = nullptr;
    engine::GameObject* finalComplete = nullptr;
    engine::GameObject* levelFailed = nullptr;
    engine::GameObject* loading = nullptr;
    engine::GameObject* scoreUploaded = nullptr;
    engine::GameObject* controls = nullptr;
    engine::Text* levelCoins = nullptr;
    engine::GameObject* completeSound = nullptr;
    engine::GameObject* failedSound = nullptr;
    engine::GameObject* countdownSound = nullptr;
    engine::AudioSource* music = nullptr;
    engine::GameObject* vehicle = nullptr;
    engine::GameObject* robot = nullptr;
    minimap::Minimap* map = nullptr;
    // Filled in step with levelObjects: index 0 of both belongs to level 1.
    std::vector<Level_Data> levels;
    std::vector<LevelObjects> levelObjects;
    // Null until Open has been called.
    LevelManager* driver = nullptr;

private:
    engine::GameObject& Hidden(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject& object = world.CreateObject(name, parent);
        object.SetActive(false);
        return object;
    }
    engine::GameObject& Sound(const std::string& name) {
        engine::GameObject& object = Hidden(name);
        object.AddComponent<engine::AudioSource>().clip = &clip;
        return object;
    }
    // The number counts from 1 and goes into the object names, the instruction text and the spawn
    // position.
    void AddLevel(const LevelSpec& setup, int number) {
        const std::string name = "Level " + std::to_string(number);
        LevelObjects objects;
        // The level's root starts inactive, so an active root shows which level the driver
        // started.
        objects.root = &Hidden(name);
        objects.spawn = &world.CreateObject(name + " spawn", objects.root);
        // Each level gets its own spawn point, level 2 at x = 20 for example, so a placement at
        // the wrong level's spawn shows in the position.
        objects.spawn->GetTransform().SetPosition({10.0f * static_cast<float>(number), 0.5f, -3.0f});
        objects.spawn->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        auto& arch = objects.root->AddComponent<LevelArchitecture>();
        // The cutscene object starts off and the props start on, the reverse of what is expected
        // while the cutscene plays, so both changes can be observed.
        if (setup.cutscene) {
            objects.cutscene = &Hidden(name + " cutscene", objects.root);
            objects.hiddenInCutscene = &world.CreateObject(name + " props", objects.root);
            arch.cutscene = objects.cutscene;
            arch.cutsceneTime = setup.cutsceneTime;
            arch.haveCutscene = true;
            arch.DisableOnCutscene = {objects.hiddenInCutscene};
        }
        // Without a tow job the level's pick point list stays empty, a case the cutscene tests
        // cover too.
        if (setup.towJob) {
            objects.pickPoint = &world.CreateObject(name + " pick point", objects.root);
            PickPointData job;
            job.PickPoint = objects.pickPoint;
            job.CarNo = 1;
            arch.pickpoint = {job};
        }
        Level_Data data;
        data.LevelObject = objects.root;
        data.SpawnPoint = objects.spawn;
        data.Objective = setup.objective;
        data.isTimeBased = setup.timeBased;
        data.LevelTime = setup.time;
        data.Instruction = "Instruction of " + name;
        data.coins = setup.coins;
        if (setup.spot) {
            objects.spot = &Hidden(name + " spot", objects.root);
            data.spot = objects.spot;
        }
        // Both lists grow together, which keeps their indices equal.
        levels.push_back(data);
        levelObjects.push_back(objects);
    }
};

} // namespace level_test
