// The gameplay scene as shipped: the truck drives on the level ground, the transform button
// turns it into the robot and back, with real physics, animation and both cameras.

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

#include <gtest/gtest.h>

namespace level_test {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int GamePlayIndex = 4;

// The world the game runs the gameplay scene in, with the content as shipped.
class GamePlayScene {
public:
    GamePlayScene() {
        SingletonPatternBase::SetWorld(&world);
        Preferences::UseStore(&SharedStore());
        Preferences::Instance()->Reset();
        *GameManager::Instance() = GameManager{};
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
        AdService::UseBackend(ads);
        AnalyticsService::UseBackend(events, &world.Log());
        LeaderboardService::UseBackend(board);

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
        loaded = assets.LoadFile(content / "assets.json", error) &&
                 assets.LoadFile(content / "assets" / "opponents.json", error) &&
                 assets.LoadTemplates(content / "prefabs", error) && scenes->LoadNow(GamePlayIndex, error);
        loadError = error;
    }
    ~GamePlayScene() {
        world.UnloadScene();
        AdService::UseBackend(nullptr);
        AnalyticsService::UseBackend(nullptr, nullptr);
        LeaderboardService::UseBackend(nullptr);
        SingletonPatternBase::SetWorld(nullptr);
    }

    void Run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / static_cast<double>(Frame)));
        for (int i = 0; i < frames; ++i)
            world.Frame(Frame);
    }
    GameObject& Object(const std::string& name) const {
        GameObject* object = world.FindAnyByName(name);
        if (!object)
            throw std::runtime_error("the scene has no object '" + name + "'");
        return *object;
    }
    bool Click(const std::string& name) const { return Object(name).GetComponent<engine::Button>()->Click(); }
    LevelManager& Driver() const { return *Object("GameController").GetComponent<LevelManager>(); }

    engine::World world;
    touchinput::VirtualInput* input = nullptr;
    engine::SceneManager* scenes = nullptr;
    bool loaded = false;
    std::string loadError;
};

TEST(GamePlayTransformTest, TruckDrivesTurnsIntoTheRobotAndBack) {
    GamePlayScene scene;
    ASSERT_TRUE(scene.loaded) << scene.loadError;
    scene.Run(0.1);
    ASSERT_TRUE(scene.Click("InstructionOkButton"));
    scene.Run(1.0);

    GameObject& truck = scene.Object("CAR");
    GameObject& robot = scene.Object("Torvane 3rd Person Combat Player");
    LevelManager& driver = scene.Driver();
    ASSERT_TRUE(truck.ActiveSelf());
    EXPECT_TRUE(Vector3::Distance({0, 0.5f, 0}, truck.GetTransform().Position()) < 1e-3f)
        << "stands at its spawn point on its springs: " << truck.GetTransform().Position();
    EXPECT_EQ(4, truck.GetComponent<engine::RaycastVehicle>()->WheelsOnGround());
    EXPECT_EQ(&scene.Object("CarCamera"), &engine::Camera::Main(scene.world)->Owner());

    scene.input->SetAxis("script", "Vertical", 1.0f);
    scene.Run(2.0);
    scene.input->SetAxis("script", "Vertical", 0.0f);
    scene.input->SetButton("script", "Handbrake", true);
    scene.Run(3.0);
    scene.input->SetButton("script", "Handbrake", false);
    const Vector3 parked = truck.GetTransform().Position();
    EXPECT_GT(parked.z, 4.0f) << "drove ahead";
    EXPECT_NEAR(0.5f, parked.y, 0.02f);
    const Vector3 behind = scene.Object("CarCamera").GetTransform().Position() - parked;
    EXPECT_NEAR(-9.0f, behind.z, 0.3f) << "the chase camera follows";

    ASSERT_TRUE(scene.Click("TransformButton"));
    scene.Run(1.0);
    GameObject& transformer = scene.Object("Transformer");
    EXPECT_TRUE(transformer.ActiveSelf());
    EXPECT_FALSE(truck.ActiveSelf());
    EXPECT_FALSE(scene.Object("CarCamera").ActiveSelf());
    EXPECT_FALSE(scene.Object("TpsCamera").ActiveSelf());
    EXPECT_FALSE(scene.Click("TransformButton")) << "busy";
    EXPECT_LT(scene.Object("TruckShape").GetTransform().LocalScale().x, 0.9f) << "the truck folds away";
    scene.Run(1.1);
    EXPECT_FALSE(transformer.ActiveSelf());
    EXPECT_TRUE(robot.ActiveSelf());
    EXPECT_EQ(&robot, driver.PlayerMain.Get());
    EXPECT_TRUE(driver.Transformed);
    EXPECT_TRUE(scene.Object("TpsSet").ActiveSelf());
    scene.Run(2.0);
    EXPECT_NEAR(0.0f, robot.GetTransform().Position().y, 0.1f) << "the robot landed on the ground";
    EXPECT_NEAR(parked.z, robot.GetTransform().Position().z, 0.5f);
    EXPECT_EQ(&scene.Object("TpsMainCamera"), &engine::Camera::Main(scene.world)->Owner());

    ASSERT_TRUE(scene.Click("TransformButton"));
    scene.Run(2.1);
    EXPECT_TRUE(truck.ActiveSelf());
    EXPECT_FALSE(robot.ActiveSelf());
    EXPECT_FALSE(driver.Transformed);
    EXPECT_TRUE(scene.Object("CarCamera").ActiveSelf());
    EXPECT_FALSE(scene.Object("TpsCamera").ActiveSelf());
    EXPECT_EQ(&truck, scene.Object("CarCamera").GetComponent<vehicle::ChaseCamera>()->TargetVehicle().Get());
    scene.Run(2.0);
    EXPECT_NEAR(0.5f, truck.GetTransform().Position().y, 0.05f) << "dropped back onto its wheels";
    EXPECT_EQ(4, truck.GetComponent<engine::RaycastVehicle>()->WheelsOnGround());
    EXPECT_GT(truck.GetTransform().Up().y, 0.99f);
    for (const auto& line : scene.world.Log().Lines())
        EXPECT_NE(engine::LogLevel::Error, line.level) << line.text;
}

// The mission objects lean on the shipped scene's layout: persons carried as the robot's
// children 0 and 3, every level's tow jobs playable, no mission reference missing.
TEST(GamePlaySceneTest, TheShippedSceneHoldsWhatTheMissionsNeed) {
    GamePlayScene scene;
    ASSERT_TRUE(scene.loaded) << scene.loadError;
    const GameObject& robot = scene.Object("Torvane 3rd Person Combat Player");
    ASSERT_GT(robot.ChildCount(), 3);
    EXPECT_EQ(robot.Child(0)->Name(), "CarriedPerson1");
    EXPECT_EQ(robot.Child(3)->Name(), "CarriedPerson2");
    const LevelManager& driver = scene.Driver();
    for (std::size_t i = 0; i < driver.Levels.size(); ++i)
        EXPECT_EQ(CheckTowJobs(driver.Levels[i], static_cast<int>(i) + 1, driver.TowAnimation.Get()), "");
    for (const auto& line : scene.world.Log().Lines())
        EXPECT_EQ(line.text.find("missing scene reference"), std::string::npos) << line.text;
}

} // namespace
} // namespace level_test
