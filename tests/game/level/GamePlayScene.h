/*
 * Builds a complete world for the shipped gameplay scene and gives tests the means to play it. The
 * constructor resets the state shared by the process, adds the systems and service backends,
 * registers the component types and only then loads assets, templates and scene. A failed load
 * does not throw, so a test has to check `loaded` before it uses anything else. After that it
 * advances time with Run and finds or presses objects by name; the destructor unloads the scene
 * and disconnects the shared services.
 */
#pragma once

// The world the game runs the gameplay scene in, with the content as shipped, for the tests
// that play the real scene.

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/core/CoreTypes.h"
#include "game/frontend/FrontendTypes.h"
#include "game/level/LevelTypes.h"
#include "game/level/TowJobCheck.h"
#include "game/missions/MissionsTypes.h"
#include "game/opponents/OpponentsTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/services/ServicesTypes.h"
#include "packages/creatures/CreaturesTypes.h"
#include "packages/effects/EffectsTypes.h"
#include "packages/minimap/MinimapMarker.h"
#include "packages/touchinput/TouchInputTypes.h"
#include "packages/touchinput/VirtualInput.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/VehicleTypes.h"
#include "tests/game/level/LevelStage.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace level_test {

// The index under which the scene is registered with the SceneManager and by which LoadNow asks
// for it; both uses have to agree.
constexpr int GamePlayIndex = 4;

// Process-wide holders point into this object while it lives, so only one may exist at a time: the
// destructor of one would clear the pointers another still needs.
class GamePlayScene {
public:
    // Starts the scene with `level` chosen in this run, as the level selection does; 0: none
    // chosen (the scene's own start level).
    explicit GamePlayScene(int level = 0) {
        SingletonPatternBase::SetWorld(&world);
        Preferences::UseStore(&SharedStore());
        // Preferences and the GameManager outlive a scene, so both are put back to their starting
        // state here; otherwise a level chosen by an earlier test would carry over into this one.
        Preferences::Instance()->Reset();
        *GameManager::Instance() = GameManager{};
        // Has to come after the reset above, which would wipe it, and before the scene loads.
        // GamePlayScene(12) leaves CurrentLevel at 12 and SessionStatus at 1; with 0 both keep the
        // values of a new GameManager.
        if (level > 0) {
            GameManager::Instance()->CurrentLevel = level;
            GameManager::Instance()->SessionStatus = 1;
        }
        // The world owns the system; `input` only refers to it, and so does `scenes` below.
        input = &world.AddSystem(std::make_unique<touchinput::VirtualInput>());
        world.AddSystem(std::make_unique<engine::UiSystem>());
        world.AddSystem(std::make_unique<engine::AudioSystem>());
        auto& assets = world.AddSystem(std::make_unique<engine::AssetLibrary>());
        const std::filesystem::path content = IRONSHIFT_CONTENT_DIR;
        scenes = &world.AddSystem(std::make_unique<engine::SceneManager>(
            world, engine::SceneManager::Settings{
                       {{GamePlayIndex, "GamePlay", content / "scenes" / "GamePlay.json"}}}));
        world.AddSystem(std::make_unique<engine::PhysicsSystem>(world));
        world.AddSystem(std::make_unique<engine::NavigationSystem>());
        world.AddSystem(std::make_unique<engine::AnimationSystem>());
        world.AddSystem(std::make_unique<engine::ParticleSimulation>());
        world.AddSystem(std::make_unique<engine::RenderSystem>());
        world.AddSystem(std::make_unique<engine::Platform>(&world.Log()));
        auto* ads = &world.AddSystem(std::make_unique<adsdk::RecordingAds>());
        auto* events = &world.AddSystem(std::make_unique<analytics::RecordingAnalytics>());
        auto* board = &world.AddSystem(std::make_unique<leaderboard::RecordingLeaderboard>(true, true));
        // The services keep plain pointers to backends owned by this world, which is why the
        // destructor has to take them away again.
        AdService::UseBackend(ads);
        AnalyticsService::UseBackend(events, &world.Log());
        LeaderboardService::UseBackend(board);

        // All types are registered before the loading below, so that the components named in
        // templates and scene are known by then.
        engine::RegisterUiTypes(world);
        engine::RegisterAudioTypes(world);
        engine::RegisterRenderTypes(world);
        engine::RegisterPhysicsTypes(world);
        engine::RegisterAnimTypes(world);
        world.Types().Add<minimap::Minimap>();
        world.Types().Add<minimap::MinimapMarker>();
        RegisterCoreTypes(world);
        RegisterServicesTypes(world);
        RegisterLevelTypes(world);
        RegisterPlayerTypes(world);
        RegisterOpponentsTypes(world);
        effects::RegisterEffectsTypes(world);
        creatures::RegisterCreaturesTypes(world);
        RegisterFrontendTypes(world);
        engine::RegisterNavTypes(world);
        engine::RegisterParticleTypes(world);
        RegisterMissionsTypes(world);
        vehicle::RegisterVehicleTypes(world);
        touchinput::RegisterTouchInputTypes(world);

        std::string error;
        // The steps run in this order and stop at the first that fails, whose message ends up in
        // loadError. The scene comes last because it builds on the assets and templates loaded
        // before it.
        loaded = assets.LoadFile(content / "assets.json", error) &&
                 assets.LoadFile(content / "assets" / "opponents.json", error) &&
                 assets.LoadTemplates(content / "prefabs", error) && scenes->LoadNow(GamePlayIndex, error);
        loadError = error;
    }
    ~GamePlayScene() {
        // Unloaded first, while the backends and the singletons' world are still set, so objects
        // being torn down can still reach them. The world itself is destroyed after this body,
        // with the other members.
        world.UnloadScene();
        AdService::UseBackend(nullptr);
        AnalyticsService::UseBackend(nullptr, nullptr);
        LeaderboardService::UseBackend(nullptr);
        SingletonPatternBase::SetWorld(nullptr);
    }

    void Run(double seconds) {
        // Rounded to whole frames, so a quotient of 1.9999 runs two frames and not one; a time
        // under half a frame runs none.
        const int frames = static_cast<int>(std::lround(seconds / static_cast<double>(Frame)));
        for (int i = 0; i < frames; ++i)
            world.Frame(Frame);
    }
    // Finds hidden objects too, which tests rely on to ask whether something is inactive. A
    // missing name throws with that name in the message, so callers get a reference they need not
    // check.
    engine::GameObject& Object(const std::string& name) const {
        engine::GameObject* object = world.FindAnyByName(name);
        if (!object)
            throw std::runtime_error("the scene has no object '" + name + "'");
        return *object;
    }
    // The object must carry a Button. The result is false when the button does not take the press,
    // as TransformButton does while a transformation is under way.
    bool Click(const std::string& name) const { return Object(name).GetComponent<engine::Button>()->Click(); }
    LevelManager& Driver() const { return *Object("GameController").GetComponent<LevelManager>(); }

    engine::World world;
    touchinput::VirtualInput* input = nullptr;
    engine::SceneManager* scenes = nullptr;
    bool loaded = false;
    std::string loadError;
};

} // namespace level_test
