/*
 * Loads animation clips and controllers from the text of an assets file and checks that
 * controllers get their clips by name, or are refused with a useful error. AnimWorld provides a
 * world with an asset library and registers the animation types, which has to happen before
 * LoadText; the tests then look the assets up by name.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;

struct AnimWorld {
    engine::World world;
    // Initialised after world, which it needs, and before the constructor body registers the
    // types.
    engine::AssetLibrary& assets = world.AddSystem(std::make_unique<engine::AssetLibrary>());
    AnimWorld() { engine::RegisterAnimTypes(world); }
};

TEST(AnimTypesTest, AssetsFileGivesControllersTheirClipsInAnyOrder) {
    AnimWorld t;
    std::string error;
    // The controllers stand before the clips they name, so names cannot be resolved in plain
    // reading order.
    ASSERT_TRUE(t.assets.LoadText(R"({
        "animatorcontrollers": [{"name": "Transformer", "layers": [
            {"name": "ToRobot", "default": "Unfold", "states": [{"name": "Unfold", "clip": "Unfold"}]},
            {"name": "ToTruck", "default": "Fold", "states": [{"name": "Fold", "clip": "Fold"}]}]}],
        "animationclips": [{"name": "Unfold", "length": 2}, {"name": "Fold", "length": 2}]
    })",
                                  "assets.json", error))
        << error;
    const auto* controller = t.assets.Find<engine::AnimatorController>("Transformer");
    ASSERT_NE(nullptr, controller);
    ASSERT_EQ(2u, controller->layers.size());
    // The same pointer is expected: the state refers to the library's clip, not to a copy.
    EXPECT_EQ(t.assets.Find<engine::AnimationClip>("Fold"), controller->layers[1].states[0].clip.Get());
    EXPECT_NE(nullptr, t.world.Types().Find("Animator"));
}

TEST(AnimTypesTest, AControllerNamingAnUnknownClipIsRefusedWithTheState) {
    AnimWorld t;
    std::string error;
    EXPECT_FALSE(t.assets.LoadText(R"({"animatorcontrollers": [{"name": "Door", "layers": [
            {"name": "Base", "default": "Open", "states": [{"name": "Open", "clip": "Opening"}]}]}]})",
                                   "assets.json", error));
    EXPECT_THAT(error, HasSubstr("assets.json"));
    EXPECT_THAT(error, HasSubstr("no animation clip named 'Opening'"));
    // A refused controller must not stay behind in the library.
    EXPECT_EQ(nullptr, t.assets.Find<engine::AnimatorController>("Door"));
}

} // namespace
