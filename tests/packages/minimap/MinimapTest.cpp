#include "packages/minimap/Minimap.h"

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "packages/minimap/MinimapLookup.h"
#include "packages/minimap/MinimapMarker.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr float Frame = 1.0f / 60.0f;

struct MapScene {
    engine::World world;
    engine::Material objective, enemy;
    engine::GameObject& camera = world.CreateObject("MapCamera");
    engine::GameObject& player = world.CreateObject("Player");
    minimap::Minimap& map = world.CreateObject("MiniMap").AddComponent<minimap::Minimap>();

    MapScene() {
        map.mapCamera = &camera;
        map.markerMaterial = &objective;
        map.enemyMaterial = &enemy;
        map.enemyTags = {"PatrolAi", "Turret"};
        map.SetTarget(&player);
    }
};

TEST(Minimap, ItsCameraHangsAboveTheTargetAndTurnsWithIt) {
    MapScene s;
    s.player.GetTransform().SetPosition({10, 2, -5});
    s.player.GetTransform().SetEulerAngles({0, 90, 0});
    s.world.Frame(Frame);
    const engine::Transform& view = s.camera.GetTransform();
    EXPECT_NEAR(view.Position().x, 10, 1e-4);
    EXPECT_NEAR(view.Position().y, 2 + s.map.height, 1e-4);
    EXPECT_NEAR(view.Position().z, -5, 1e-4);
    // Looking straight down, the top of the picture (the camera's up) is where the player heads.
    EXPECT_NEAR(view.Forward().y, -1, 1e-4);
    EXPECT_NEAR(view.Up().x, 1, 1e-4);

    s.map.turnWithTarget = false;
    s.world.Frame(Frame);
    EXPECT_NEAR(view.Up().z, 1, 1e-4) << "north up";

    // A new target (the transformation's form) is followed from the next frame.
    auto& robot = s.world.CreateObject("Robot");
    robot.GetTransform().SetPosition({-3, 0, 7});
    s.map.SetTarget(&robot);
    s.world.Frame(Frame);
    EXPECT_NEAR(view.Position().x, -3, 1e-4);
    EXPECT_NEAR(view.Position().z, 7, 1e-4);
}

TEST(Minimap, HeadingOfAForwardDirection) {
    EXPECT_NEAR(minimap::Minimap::HeadingOf({0, 0, 1}), 0, 1e-4);
    EXPECT_NEAR(minimap::Minimap::HeadingOf({1, 0, 0}), 90, 1e-4);
    EXPECT_NEAR(std::abs(minimap::Minimap::HeadingOf({0, 0, -1})), 180, 1e-4);
    EXPECT_EQ(minimap::Minimap::HeadingOf({0, 1, 0}), 0) << "straight up has no heading";
}

TEST(MinimapMarker, ShowsAnIconOnTheMapLayerColouredByTagThatGoesWithItsObject) {
    MapScene s;
    auto& soldier = s.world.CreateObject("Soldier");
    soldier.SetTag("PatrolAi");
    soldier.GetTransform().SetPosition({4, 0, 4});
    auto& soldierMarker = soldier.AddComponent<minimap::MinimapMarker>();
    auto& pad = s.world.CreateObject("Pad");
    auto& padMarker = pad.AddComponent<minimap::MinimapMarker>();
    s.world.Frame(Frame);

    engine::GameObject* icon = soldierMarker.Icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Layer(), s.map.iconLayer);
    EXPECT_EQ(icon->GetComponent<engine::MeshRenderer>()->material.Get(), &s.enemy);
    EXPECT_FALSE(icon->GetComponent<engine::MeshRenderer>()->castShadows) << "no shadow on the ground below";
    ASSERT_NE(padMarker.Icon(), nullptr);
    EXPECT_EQ(padMarker.Icon()->GetComponent<engine::MeshRenderer>()->material.Get(), &s.objective);

    // The icon stays above its object, level, wherever it walks and turns.
    soldier.GetTransform().SetPosition({8, 1, 0});
    soldier.GetTransform().SetEulerAngles({0, 45, 30});
    s.world.Frame(Frame);
    EXPECT_NEAR(icon->GetTransform().Position().x, 8, 1e-4);
    EXPECT_NEAR(icon->GetTransform().Position().y, 1 + soldierMarker.iconHeight, 1e-4);
    EXPECT_NEAR(icon->GetTransform().Up().y, 1, 1e-4);

    // Hidden: the icon goes off the map; hidden objects take their icons with them.
    padMarker.Hide();
    EXPECT_FALSE(padMarker.Icon()->ActiveSelf());
    soldier.SetActive(false);
    EXPECT_FALSE(icon->ActiveInHierarchy());
    soldier.SetActive(true);

    // Removed: the marker and its icon are gone at the end of the frame.
    soldierMarker.Remove();
    s.world.Frame(Frame);
    EXPECT_EQ(soldier.GetComponent<minimap::MinimapMarker>(), nullptr);
    EXPECT_EQ(soldier.ChildCount(), 0);
}

TEST(MinimapMarker, WithoutADrawnMapNoIconIsMade) {
    engine::World world;
    auto& pad = world.CreateObject("Pad");
    auto& marker = pad.AddComponent<minimap::MinimapMarker>();
    world.CreateObject("MiniMap").AddComponent<minimap::Minimap>(); // no camera
    world.Frame(Frame);
    EXPECT_EQ(marker.Icon(), nullptr);
    EXPECT_EQ(pad.ChildCount(), 0);
    marker.Hide();
    EXPECT_TRUE(marker.hidden);
}

} // namespace

namespace {

// Makes a drawn map on its Start, as a scene's set-up code might in the first frame.
class MapMaker : public engine::Component {
public:
    static constexpr const char* TypeName = "MapMaker";
    engine::GameObject* camera = nullptr;
    void Start() override {
        auto& map = GetWorld().CreateObject("LateMap").AddComponent<minimap::Minimap>();
        map.mapCamera = camera;
    }
};

} // namespace

TEST(MinimapLookup, KeepsTheFirstMapInTheSceneInactiveOnesIncludedUntilTheHierarchyChanges) {
    engine::World world;
    auto& lookup = world.AddSystem(std::make_unique<minimap::MinimapLookup>());
    EXPECT_EQ(lookup.Current(world), nullptr) << "no map";
    EXPECT_EQ(minimap::MinimapLookup::Of(world), &lookup);

    auto& holder = world.CreateObject("Holder");
    auto& later = world.CreateObject("Later").AddComponent<minimap::Minimap>();
    EXPECT_EQ(lookup.Current(world), &later);
    // A map earlier in the hierarchy, on an inactive object, is the one a search finds first.
    auto& first = world.CreateObject("First", &holder);
    first.SetActive(false);
    auto& firstMap = first.AddComponent<minimap::Minimap>();
    EXPECT_EQ(lookup.Current(world), &firstMap);
    world.Destroy(&first);
    world.Frame(Frame);
    EXPECT_EQ(lookup.Current(world), &later) << "the first one gone";
}

// The same scene with and without the world's lookup: each marker sees the map a search
// would find at its Start, a map made by an earlier Start included.
TEST(MinimapLookup, MarkersShowTheSameIconsAsWithASearchEach) {
    for (const bool withLookup : {false, true}) {
        SCOPED_TRACE(withLookup ? "with the lookup" : "a search each");
        engine::World world;
        if (withLookup)
            world.AddSystem(std::make_unique<minimap::MinimapLookup>());
        auto& camera = world.CreateObject("MapCamera");
        std::vector<minimap::MinimapMarker*> before, after;
        for (int i = 0; i < 3; ++i)
            before.push_back(&world.CreateObject("Early").AddComponent<minimap::MinimapMarker>());
        world.CreateObject("Maker").AddComponent<MapMaker>().camera = &camera;
        for (int i = 0; i < 3; ++i)
            after.push_back(&world.CreateObject("Late").AddComponent<minimap::MinimapMarker>());
        world.Frame(Frame);
        for (auto* marker : before)
            EXPECT_EQ(marker->Icon(), nullptr) << "started before there was a map";
        for (auto* marker : after)
            EXPECT_NE(marker->Icon(), nullptr) << "started once the map was made";
    }
}
