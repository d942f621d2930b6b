/*
 * Plays the change between vehicle and robot on a small level stage and checks who the player is,
 * what is shown and where it stands before, during and after. A press goes through a real Button
 * and its binding into LevelManager's Transform; the transformer then stands in for two seconds of
 * game time, and after that the other form appears with its own controls and camera. The tests let
 * time pass through the stage, mostly in runs that end just short of those two seconds or just
 * past them.
 */
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Button.h"
#include "game/player/CameraManager.h"
#include "packages/vehicle/ChaseCamera.h"
#include "tests/game/level/LevelStage.h"

#include <gtest/gtest.h>

namespace level_test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Notes, at the moment the robot camera is shown, whether it had been asked to swing.
class ShownProbe : public engine::Component {
public:
    static constexpr const char* TypeName = "ShownProbe";
    // Runs when the camera object is activated, so the fields keep the rig's state at that
    // instant. Reading the rig after the change could not tell whether the swing was asked for
    // before or after the camera was shown.
    void OnEnable() override {
        const auto* rig = Owner().GetComponent<CameraManager>();
        swingAsked = rig && rig->IsTransform;
        swingAngle = rig ? rig->SwingAngle() : -1.0f;
        ++shows;
    }
    bool swingAsked = false;
    // No heading in 0..360 equals -1, so a missing rig or a camera that was never shown fails the
    // angle check.
    float swingAngle = -1.0f;
    int shows = 0;
};

// A level stage driving level 1, with the transformation's objects: the transformer with its
// two-layer animation controller, the robot's controls and camera rig, the truck's chase
// camera, and the transform button bound to Transform with its own button.
struct TransformStage {
    // The pointers below lead to objects and components that live in this stage's world; nothing
    // here releases them.
    LevelStage stage{{LevelSpec{}}};
    engine::AnimatorController controller;
    LevelManager* driver = nullptr;
    GameObject* transformer = nullptr;
    engine::Animator* animation = nullptr;
    GameObject* tpsSet = nullptr;
    GameObject* tpsCamera = nullptr;
    ShownProbe* probe = nullptr;
    vehicle::ChaseCamera* chase = nullptr;
    engine::Button* button = nullptr;

    // `placed`: the instruction panel has been dismissed and the vehicle placed.
    explicit TransformStage(bool placed = true) {
        stage.world.AddSystem(std::make_unique<engine::AnimationSystem>());
        controller.SetName("Transformer");
        // The order counts: index 0 is the layer for the way to the robot and index 1 the layer
        // for the way back, and the direction cases read the weights by these indices. Both start
        // at 0, so a weight of 1 during a change was set by the driver.
        for (const char* name : {"VehicleToRobot", "RobotToVehicle"}) {
            engine::AnimatorLayer layer;
            layer.name = name;
            layer.defaultWeight = 0.0f;
            controller.layers.push_back(layer);
        }
        // Drive brings the level to the point where the player is placed. Play leaves the
        // instruction panel up, and the test that asks for this closes it later with
        // HideInstruction.
        driver = placed ? &stage.Drive(1) : &stage.Play(1);
        LevelManager& d = *driver;
        transformer = &stage.world.CreateObject("Transformer");
        animation = &transformer->AddComponent<engine::Animator>();
        animation->controller = &controller;
        transformer->SetActive(false);
        tpsSet = &stage.world.CreateObject("TpsSet");
        tpsSet->SetActive(false);
        tpsCamera = &stage.world.CreateObject("TpsCamera");
        tpsCamera->SetActive(false);
        // Rig and probe are added while the object is inactive, so the probe's count stays 0 until
        // a transformation shows the camera. They share one object because the probe looks for the
        // rig on its own owner.
        tpsCamera->AddComponent<CameraManager>().target = stage.robot;
        probe = &tpsCamera->AddComponent<ShownProbe>();
        chase = &d.CarCamera->AddComponent<vehicle::ChaseCamera>();
        chase->SetTargetVehicle(stage.vehicle);
        GameObject& controls = stage.world.CreateObject("TransformButton");
        button = &controls.AddComponent<engine::Button>();
        // The binding is put together by hand: the operation is looked up by name on
        // LevelManager's type, and its argument is the name of an object, which the resolver below
        // turns into the object itself.
        engine::EventBinding press;
        press.target = &d;
        press.operation = engine::TypeOf<LevelManager>().FindOperation("Transform");
        press.arg = "TransformButton";
        press.label = "GameController/LevelManager.Transform";
        struct ByName : engine::RefResolver {
            engine::World& world;
            explicit ByName(engine::World& w) : world(w) {}
            GameObject* ResolveObject(const engine::Json& key, std::string& error) override {
                GameObject* o = world.FindAnyByName(key.get<std::string>());
                if (!o)
                    error = "no object " + key.dump();
                return o;
            }
        } refs(stage.world);
        // An empty text means that binding worked. It has to come before push_back, which copies
        // the binding: a copy taken earlier would lack the call that is set up here.
        EXPECT_EQ("", press.operation->bind(d, press.arg, refs, press.call));
        button->onClick.bindings.push_back(press);
        // These references are set on a driver that is already running, so one frame is played
        // with them in place before a test presses.
        d.transformer = transformer;
        d.TpsSet = tpsSet;
        d.TpsCamera = tpsCamera;
        d.TransformButton = &controls;
        stage.Step();
    }

    // Tells whether the button took the click, not whether a change began: false while the button
    // is disabled, but true before the player is placed, when the driver then does nothing.
    bool Press() { return button->Click(); }
    // A whole transformation, from the press to the new form on show.
    void Transform() {
        EXPECT_TRUE(Press());
        // A little more than the two seconds of the change, so the new form is already showing on
        // return.
        stage.Run(2.1);
    }
};

struct DirectionCase {
    const char* name;
    bool fromRobot;          // the robot transforms back
    float rise;              // units above the old form's spot
    float layer0;            // transformer layer weights during the change
    float layer1;            //
    bool robotCameraDuring;  // the robot camera stays on during the change
    bool transformedAfter;   // Transformed once the new form shows
    bool robotControlsAfter; // TpsSet shown
    bool vehicleCameraAfter; // CarCamera shown
    bool robotCameraAfter;   // TpsCamera shown
};

// Gives each case its own name in gtest's output in place of an index. gtest accepts only letters,
// digits and underscores there, so a case name can't hold spaces.
std::string CaseName(const ::testing::TestParamInfo<DirectionCase>& c) {
    return c.param.name;
}

class TransformDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(TransformDirectionTest, TransformerStandsInForTwoSecondsThenTheOtherFormShows) {
    const DirectionCase& c = GetParam();
    TransformStage t;
    LevelManager& d = *t.driver;
    // The way back needs a robot to start from, so a first change is played. The robot is then
    // moved and turned, so a vehicle that merely reappeared where it was left would fail the
    // checks on place and facing.
    if (c.fromRobot) {
        t.Transform();
        d.PlayerMain->GetTransform().SetPosition({4, 1.5f, 7});
        d.PlayerMain->GetTransform().SetRotation(Quaternion::Euler(0, 200, 0));
    }
    GameObject& from = *d.PlayerMain;
    GameObject& to = *d.Players[c.fromRobot ? 0 : 1];
    // Copied before the press, since both the transformer and the new form are measured against
    // where the old form stood at that moment.
    const Vector3 spot = from.GetTransform().Position();
    const Quaternion facing = from.GetTransform().Rotation();

    ASSERT_TRUE(t.Press());
    EXPECT_FALSE(t.button->Enabled()) << "ignores presses until the change has ended";
    EXPECT_TRUE(t.transformer->ActiveSelf());
    EXPECT_FALSE(from.ActiveSelf());
    EXPECT_EQ(spot, t.transformer->GetTransform().Position());
    EXPECT_EQ(facing, t.transformer->GetTransform().Rotation());
    EXPECT_EQ(c.layer0, t.animation->GetLayerWeight(0));
    EXPECT_EQ(c.layer1, t.animation->GetLayerWeight(1));

    // 1.9 s and then 0.2 s more close in on the two seconds from both sides: at 1.9 the
    // transformer must still stand in, at 2.1 it must be gone.
    t.stage.Run(1.9);
    EXPECT_TRUE(t.transformer->ActiveSelf()) << "still changing";
    EXPECT_FALSE(from.ActiveSelf());
    EXPECT_FALSE(to.ActiveSelf()) << "no form shows during the change";
    EXPECT_FALSE(d.CarCamera->ActiveSelf());
    EXPECT_EQ(c.robotCameraDuring, t.tpsCamera->ActiveSelf());
    EXPECT_EQ(!c.transformedAfter, d.Transformed) << "the state flips at the end";
    EXPECT_EQ(&from, d.PlayerMain.Get());

    t.stage.Run(0.2);
    EXPECT_FALSE(t.transformer->ActiveSelf());
    EXPECT_EQ(&to, d.PlayerMain.Get());
    EXPECT_TRUE(to.ActiveSelf());
    EXPECT_FALSE(from.ActiveSelf());
    EXPECT_EQ((spot + Vector3{0, c.rise, 0}), to.GetTransform().Position());
    EXPECT_EQ(facing, to.GetTransform().Rotation());
    EXPECT_EQ(c.transformedAfter, d.Transformed);
    EXPECT_EQ(&to, t.stage.map->target.Get()) << "the minimap follows the new form";
    EXPECT_EQ(c.robotControlsAfter, t.tpsSet->ActiveSelf());
    EXPECT_EQ(c.vehicleCameraAfter, d.CarCamera->ActiveSelf());
    EXPECT_EQ(c.robotCameraAfter, t.tpsCamera->ActiveSelf());
    // Expected in both directions: while the robot is the player this camera is hidden, yet it
    // keeps the vehicle as its target.
    EXPECT_EQ(t.stage.vehicle, t.chase->TargetVehicle().Get());
    EXPECT_TRUE(t.button->Enabled()) << "works again once the new form shows";
}

// The rise is added to the old form's height. In the second case the robot was moved to height
// 1.5, so the vehicle must come back at 1.5 + 1 = 2.5.
INSTANTIATE_TEST_SUITE_P(
    Directions, TransformDirectionTest,
    ::testing::Values(DirectionCase{"VehicleToRobot", false, 2.0f, 1, 0, false, true, true, false, true},
                      DirectionCase{"RobotToVehicle", true, 1.0f, 0, 1, true, false, false, true, false}),
    CaseName);

struct HeadingCase {
    float yaw;      // the vehicle's rotation about the vertical axis, degrees
    float reported; // as the engine reports it, 0..360
};

class TransformHeadingTest : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(TransformHeadingTest, RobotFacesTheVehicleAndItsCameraSwingsThereBeforeShowing) {
    TransformStage t;
    LevelManager& d = *t.driver;
    t.stage.vehicle->GetTransform().SetRotation(Quaternion::Euler(0, GetParam().yaw, 0));
    t.Transform();
    EXPECT_NEAR(GetParam().reported, d.y, 1e-3f);
    // The robot's forward vector is turned back into an angle, so this tests where the robot
    // really faces and not just the number the driver noted.
    const Vector3 facing = t.stage.robot->GetTransform().Forward();
    EXPECT_NEAR(GetParam().reported, Quaternion::LookRotation(facing).EulerAngles().y, 1e-3f);
    EXPECT_EQ(1, t.probe->shows);
    EXPECT_TRUE(t.probe->swingAsked) << "asked before the camera was shown";
    EXPECT_NEAR(GetParam().reported, t.probe->swingAngle, 1e-3f);
}

// Yaws outside 0..360 must come out wrapped: -30 + 360 = 330 and 400 - 360 = 40.
INSTANTIATE_TEST_SUITE_P(Headings, TransformHeadingTest,
                         ::testing::Values(HeadingCase{90, 90}, HeadingCase{-30, 330}, HeadingCase{400, 40}));

// Pressed before the level start has placed the vehicle (its instruction panel up), a
// transformation would start from the hidden vehicle's scene spot and show the robot next
// to the vehicle the panel's button places.
TEST(TransformTest, APressBeforeThePlayerIsPlacedDoesNothing) {
    TransformStage t(false);
    LevelManager& d = *t.driver;
    // The button is enabled and takes the click; it is the driver that ignores it, so the button
    // stays enabled and no transformer appears.
    EXPECT_TRUE(t.Press());
    EXPECT_TRUE(t.button->Enabled());
    EXPECT_FALSE(t.transformer->ActiveSelf());
    d.HideInstruction();
    // Longer than a whole change, so a press kept for later would show up here as a robot.
    t.stage.Run(2.5);
    EXPECT_TRUE(t.stage.vehicle->ActiveSelf());
    EXPECT_FALSE(t.stage.robot->ActiveSelf());
    EXPECT_FALSE(d.Transformed);
    EXPECT_EQ(t.stage.vehicle, d.PlayerMain.Get());
    t.Transform();
    EXPECT_TRUE(d.Transformed) << "once placed, the button works";
}

TEST(TransformTest, SecondPressDuringTheChangeDoesNothing) {
    TransformStage t;
    LevelManager& d = *t.driver;
    ASSERT_TRUE(t.Press());
    t.stage.Run(1.0);
    EXPECT_FALSE(t.Press()) << "the disabled button ignores the press";
    // This ends 2.1 s after the first press. Had the second press restarted the two seconds, the
    // change would run until 3.0 s and Transformed would still be false.
    t.stage.Run(1.1);
    EXPECT_TRUE(d.Transformed);
    t.stage.Run(3.0);
    EXPECT_TRUE(d.Transformed) << "no second change was queued";
    EXPECT_EQ(t.stage.robot, d.PlayerMain.Get());
    EXPECT_TRUE(t.Press()) << "works again once the robot shows";
}

TEST(TransformTest, TwiceInARowBringsTheVehicleBackThreeUnitsUp) {
    TransformStage t;
    LevelManager& d = *t.driver;
    const Vector3 parked = t.stage.vehicle->GetTransform().Position();
    t.Transform();
    t.Transform();
    EXPECT_FALSE(d.Transformed);
    EXPECT_EQ(t.stage.vehicle, d.PlayerMain.Get());
    // The robot appears 2 units above the vehicle's spot and the vehicle 1 unit above the robot's,
    // which makes 3. The sum is reached in two float additions, hence a tolerance instead of an
    // exact match.
    EXPECT_TRUE(Vector3::Distance(parked + Vector3{0, 3, 0}, t.stage.vehicle->GetTransform().Position()) <
                1e-4f);
    EXPECT_TRUE(d.CarCamera->ActiveSelf());
    EXPECT_FALSE(t.tpsCamera->ActiveSelf());
    EXPECT_FALSE(t.tpsSet->ActiveSelf());
}

TEST(TransformTest, PauseHoldsTheTransformerOnScreenUntilTheGameResumes) {
    TransformStage t;
    LevelManager& d = *t.driver;
    ASSERT_TRUE(t.Press());
    t.stage.Run(1.0);
    d.PauseGame();
    // Five paused seconds must not count towards the change. One second was used before the pause,
    // so 0.9 s after it makes 1.9 and the transformer still stands, and 0.2 s more makes 2.1 and
    // ends it.
    t.stage.Run(5.0);
    EXPECT_TRUE(t.transformer->ActiveSelf());
    EXPECT_FALSE(d.Transformed);
    EXPECT_FALSE(t.button->Enabled());
    d.ResumeGame();
    t.stage.Run(0.9);
    EXPECT_TRUE(t.transformer->ActiveSelf()) << "a second of the change was left";
    t.stage.Run(0.2);
    EXPECT_FALSE(t.transformer->ActiveSelf());
    EXPECT_TRUE(d.Transformed);
}

TEST(TransformTest, WithoutAChaseCameraTheChangeBackStopsThere) {
    TransformStage t;
    LevelManager& d = *t.driver;
    t.Transform();
    // Only the component goes; the CarCamera object stays. The change back reaches for the chase
    // camera after it has shown the vehicle and moved the minimap target, and it ends there, so
    // the camera object, Transformed and the button keep the state they had during the change.
    t.stage.world.Destroy(d.CarCamera->GetComponent<vehicle::ChaseCamera>());
    t.stage.Step();
    ASSERT_TRUE(t.Press());
    t.stage.Run(2.1);
    EXPECT_TRUE(t.stage.vehicle->ActiveSelf()) << "steps before the camera ran";
    EXPECT_EQ(t.stage.vehicle, t.stage.map->target.Get());
    EXPECT_FALSE(d.CarCamera->ActiveSelf()) << "steps after it did not";
    EXPECT_TRUE(d.Transformed);
    EXPECT_FALSE(t.button->Enabled());
    EXPECT_TRUE(t.stage.world.Log().Contains("a reference to vehicle::ChaseCamera is missing"));
}

} // namespace
} // namespace level_test
