// The gameplay scene as shipped: the truck drives on the level ground, the transform button
// turns it into the robot and back, with real physics, animation and both cameras.

#include "engine/physics/RaycastVehicle.h"
#include "engine/render/Camera.h"
#include "game/level/TowJobCheck.h"
#include "packages/vehicle/ChaseCamera.h"
#include "tests/game/level/GamePlayScene.h"

#include <gtest/gtest.h>

namespace level_test {
namespace {

using engine::GameObject;
using engine::Vector3;

// One continuous play-through: each part starts from the state the part before it left, so steps
// cannot be reordered or dropped without changing what later ones see.
TEST(GamePlayTransformTest, TruckDrivesTurnsIntoTheRobotAndBack) {
    GamePlayScene scene;
    ASSERT_TRUE(scene.loaded) << scene.loadError;
    scene.Run(0.1);
    // The opening instruction panel is answered before any driving; the second that follows gives
    // the truck time to settle on its springs.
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

    // An axis or button keeps its value until it is set again, so the throttle is held for the two
    // seconds and has to be put back to 0 before braking.
    scene.input->SetAxis("script", "Vertical", 1.0f);
    scene.Run(2.0);
    scene.input->SetAxis("script", "Vertical", 0.0f);
    scene.input->SetButton("script", "Handbrake", true);
    // The brake is held until the truck stands still, because its position is recorded next and
    // the robot is later expected within 0.5 of it.
    scene.Run(3.0);
    scene.input->SetButton("script", "Handbrake", false);
    const Vector3 parked = truck.GetTransform().Position();
    EXPECT_GT(parked.z, 4.0f) << "drove ahead";
    EXPECT_NEAR(0.5f, parked.y, 0.02f);
    // Offset from truck to camera. The truck has driven towards positive z, so about -9 on that
    // axis means nine units behind it.
    const Vector3 behind = scene.Object("CarCamera").GetTransform().Position() - parked;
    EXPECT_NEAR(-9.0f, behind.z, 0.3f) << "the chase camera follows";

    ASSERT_TRUE(scene.Click("TransformButton"));
    // Half way through the change: the stand-alone transformer is shown, while the truck and both
    // player cameras are off and a second press is refused.
    scene.Run(1.0);
    GameObject& transformer = scene.Object("Transformer");
    EXPECT_TRUE(transformer.ActiveSelf());
    EXPECT_FALSE(truck.ActiveSelf());
    EXPECT_FALSE(scene.Object("CarCamera").ActiveSelf());
    EXPECT_FALSE(scene.Object("TpsCamera").ActiveSelf());
    EXPECT_FALSE(scene.Click("TransformButton")) << "busy";
    EXPECT_LT(scene.Object("TruckShape").GetTransform().LocalScale().x, 0.9f) << "the truck folds away";
    // Together with the second above this makes 2.1 s since the press, by which time the change
    // must be over. The way back below waits the same 2.1 s in one go.
    scene.Run(1.1);
    EXPECT_FALSE(transformer.ActiveSelf());
    EXPECT_TRUE(robot.ActiveSelf());
    EXPECT_EQ(&robot, driver.PlayerMain.Get());
    EXPECT_TRUE(driver.Transformed);
    EXPECT_TRUE(scene.Object("TpsSet").ActiveSelf());
    // Gives the robot time to come to rest before its height is compared with the ground.
    scene.Run(2.0);
    EXPECT_NEAR(0.0f, robot.GetTransform().Position().y, 0.1f) << "the robot landed on the ground";
    EXPECT_NEAR(parked.z, robot.GetTransform().Position().z, 0.5f);
    EXPECT_EQ(&scene.Object("TpsMainCamera"), &engine::Camera::Main(scene.world)->Owner());

    // Accepted again now that the first change has finished.
    ASSERT_TRUE(scene.Click("TransformButton"));
    scene.Run(2.1);
    EXPECT_TRUE(truck.ActiveSelf());
    EXPECT_FALSE(robot.ActiveSelf());
    EXPECT_FALSE(driver.Transformed);
    EXPECT_TRUE(scene.Object("CarCamera").ActiveSelf());
    EXPECT_FALSE(scene.Object("TpsCamera").ActiveSelf());
    // The chase camera was off in the meantime and has to follow this same truck object again.
    EXPECT_EQ(&truck, scene.Object("CarCamera").GetComponent<vehicle::ChaseCamera>()->TargetVehicle().Get());
    scene.Run(2.0);
    // The tolerance is wider than the 0.02 used for the parked truck, as this one has just dropped
    // onto its springs.
    EXPECT_NEAR(0.5f, truck.GetTransform().Position().y, 0.05f) << "dropped back onto its wheels";
    EXPECT_EQ(4, truck.GetComponent<engine::RaycastVehicle>()->WheelsOnGround());
    EXPECT_GT(truck.GetTransform().Up().y, 0.99f);
    // The log is read once at the end, so an error from loading or from any phase above fails the
    // test.
    for (const auto& line : scene.world.Log().Lines())
        EXPECT_NE(engine::LogLevel::Error, line.level) << line.text;
}

// The mission objects lean on the shipped scene's layout: persons carried as the robot's
// children 0 and 3, every level's tow jobs playable, no mission reference missing.
TEST(GamePlaySceneTest, TheShippedSceneHoldsWhatTheMissionsNeed) {
    GamePlayScene scene;
    ASSERT_TRUE(scene.loaded) << scene.loadError;
    const GameObject& robot = scene.Object("Torvane 3rd Person Combat Player");
    // Fatal on failure, because the lines below read child 3, which exists only with at least four
    // children.
    ASSERT_GT(robot.ChildCount(), 3);
    EXPECT_EQ(robot.Child(0)->Name(), "CarriedPerson1");
    EXPECT_EQ(robot.Child(3)->Name(), "CarriedPerson2");
    const LevelManager& driver = scene.Driver();
    // Levels are numbered from 1, so Levels[0] is checked as level 1. The check does not end the
    // test, so one run names every level that has a fault.
    for (std::size_t i = 0; i < driver.Levels.size(); ++i)
        EXPECT_EQ(CheckTowJobs(driver.Levels[i], static_cast<int>(i) + 1, driver.TowAnimation.Get()), "");
    // Missing references are reported in the log and do not make the load fail, so `loaded` alone
    // would not reveal them.
    for (const auto& line : scene.world.Log().Lines())
        EXPECT_EQ(line.text.find("missing scene reference"), std::string::npos) << line.text;
}

} // namespace
} // namespace level_test
