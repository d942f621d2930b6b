#include "engine/render/KeptSearch.h"

#include "engine/core/World.h"
#include "engine/render/BillboardSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// A particle system's stand-in: a component that is also a sprite source.
struct Sprites : Component, BillboardSource {
    static constexpr const char* TypeName = "Sprites";
    bool CollectBillboards(BillboardBatch&) override { return false; }
};

// Every kept list of the RenderSystem against a fresh search of the scene.
void ExpectKeptListsAreFreshOnes(World& world, RenderSystem& render, const std::string& change) {
    EXPECT_EQ(render.SceneCameras(world), world.FindObjectsOfType<Camera>()) << change;
    EXPECT_EQ(render.SceneMeshRenderers(world), world.FindObjectsOfType<MeshRenderer>()) << change;
    EXPECT_EQ(render.SceneLights(world), world.FindObjectsOfType<Light>()) << change;
    EXPECT_EQ(render.SceneBillboardSources(world), world.FindObjectsOfType<BillboardSource>()) << change;
    EXPECT_EQ(Light::Main(world), Light::FirstShining(world.FindObjectsOfType<Light>())) << change;
}

// An object carrying one of each kind the renderer looks for.
GameObject& Drawn(World& world, const std::string& name, GameObject* parent = nullptr) {
    GameObject& object = world.CreateObject(name, parent);
    object.AddComponent<Camera>();
    object.AddComponent<MeshRenderer>();
    object.AddComponent<Light>();
    object.AddComponent<Sprites>();
    return object;
}

// The lists the renderer walks each frame are kept between hierarchy changes: after every
// kind of change they must be what a search would find then, in the same order.
TEST(RenderSystemKeptLists, FollowEveryChangeOfTheScene) {
    World world;
    RenderSystem& render = world.AddSystem(std::make_unique<RenderSystem>());
    GameObject& rig = Drawn(world, "Rig");
    GameObject& arm = Drawn(world, "Arm", &rig);
    GameObject& other = Drawn(world, "Other");
    GameObject* added = nullptr;
    world.Frame(0.02f);

    struct Step {
        const char* change;
        std::function<void()> apply;
    };
    const std::vector<Step> steps = {
        {"nothing changed",
         [] {
         }},
        {"an object created at the root",
         [&] {
             added = &Drawn(world, "Added");
         }},
        {"an object created under another",
         [&] {
             Drawn(world, "Hand", &arm);
         }},
        {"a mesh added to an object earlier in the scene",
         [&] {
             rig.AddComponent<MeshRenderer>();
         }},
        {"a camera disabled",
         [&] {
             rig.GetComponent<Camera>()->SetEnabled(false);
         }},
        {"a light disabled",
         [&] {
             rig.GetComponent<Light>()->SetEnabled(false);
         }},
        {"the light enabled again",
         [&] {
             rig.GetComponent<Light>()->SetEnabled(true);
         }},
        {"a child deactivated",
         [&] {
             arm.SetActive(false);
         }},
        {"its parent deactivated too",
         [&] {
             rig.SetActive(false);
         }},
        {"the parent active again, the child still not",
         [&] {
             rig.SetActive(true);
         }},
        {"the child active again",
         [&] {
             arm.SetActive(true);
         }},
        {"the rig moved under a later object",
         [&] {
             rig.SetParent(&other, true);
         }},
        {"the child moved to the root",
         [&] {
             arm.SetParent(nullptr, true);
         }},
        {"a renamed and retagged object",
         [&] {
             other.SetName("Renamed");
             other.SetTag(Camera::MainTag);
         }},
        {"a light removed (at once, freed at the end of the frame)",
         [&] {
             world.Destroy(other.GetComponent<Light>());
         }},
        {"the frame ended",
         [&] {
             world.Frame(0.02f);
         }},
        {"an object destroyed",
         [&] {
             world.Destroy(added);
             world.Frame(0.02f);
         }},
        {"a persistent root, then the scene unloaded",
         [&] {
             world.MarkPersistent(Drawn(world, "Kept"));
             world.UnloadScene();
         }},
        {"a scene's roots adopted together",
         [&] {
             std::vector<std::unique_ptr<GameObject>> roots;
             for (const char* name : {"Ground", "Sun", "View"}) {
                 roots.push_back(world.CreateDetached(name));
                 roots.back()->AddComponent<MeshRenderer>();
                 roots.back()->AddComponent<Light>();
                 roots.back()->AddComponent<Camera>();
                 roots.back()->AddComponent<Sprites>();
             }
             world.AdoptAll(std::move(roots));
         }},
    };
    for (const Step& step : steps) {
        step.apply();
        ExpectKeptListsAreFreshOnes(world, render, step.change);
        // Asked again with nothing changed in between: the same answer.
        ExpectKeptListsAreFreshOnes(world, render, std::string(step.change) + ", asked again");
    }
    EXPECT_EQ(render.SceneMeshRenderers(world).size(), 4u); // "Kept" and the adopted three
}

// Kept lists hold disabled components as a search does; whether one takes part is read at
// each use, so the first shining light follows an enabling at once.
TEST(RenderSystemKeptLists, HoldDisabledComponentsAndTheMainLightReadsEnabledEachTime) {
    World world;
    RenderSystem& render = world.AddSystem(std::make_unique<RenderSystem>());
    Light& first = world.CreateObject("First").AddComponent<Light>();
    Light& second = world.CreateObject("Second").AddComponent<Light>();
    first.SetEnabled(false);
    EXPECT_EQ(render.SceneLights(world), (std::vector<Light*>{&first, &second}));
    EXPECT_EQ(Light::Main(world), &second);
    first.SetEnabled(true);
    EXPECT_EQ(Light::Main(world), &first);
    first.Owner().SetActive(false);
    EXPECT_EQ(render.SceneLights(world), (std::vector<Light*>{&second}));
    EXPECT_EQ(Light::Main(world), &second);
}

// A kept search asked about another world searches that one.
TEST(KeptSearch, AnotherWorldIsSearchedAnew) {
    World a;
    World b;
    MeshRenderer& inA = a.CreateObject("InA").AddComponent<MeshRenderer>();
    MeshRenderer& inB = b.CreateObject("InB").AddComponent<MeshRenderer>();
    KeptSearch<MeshRenderer> kept;
    EXPECT_EQ(kept.Get(a), (std::vector<MeshRenderer*>{&inA}));
    EXPECT_EQ(kept.Get(b), (std::vector<MeshRenderer*>{&inB}));
}

} // namespace
} // namespace engine
