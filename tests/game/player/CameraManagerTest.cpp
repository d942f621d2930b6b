/*
 * Checks a follow camera whose work is split over a chain of objects: the rig glides to the target
 * and carries the yaw, the pivot carries the pitch and the state's offset, the holder the
 * distance, and the camera its field of view. A test configures the rig first and then calls
 * Begin(), since the start step picks the active state and finds pivot and holder. After that,
 * input is queued and frames are stepped. The placement numbers follow from one glide factor, 0.02
 * x 5 = 0.1 of the remaining way per step.
 */
#include "game/player/CameraManager.h"

#include "engine/core/Quaternion.h"
#include "engine/render/Camera.h"
#include "tests/game/player/PlayerStage.h"

#include <gtest/gtest.h>

namespace {

using engine::Quaternion;
using engine::Vector3;
using player_test::Near;
using player_test::PlayerStage;
using player_test::YawOf;

// The rig as the gameplay scene holds it: rig -> pivot -> holder (6 behind) -> main camera.
struct RigStage : PlayerStage {
    // Declaration order is construction order: each object needs its parent to exist already. The
    // rig component comes before its children, which works because it looks for them in the start
    // step and not when it is added.
    engine::GameObject& rigObject = Object("TpsCamera");
    CameraManager& rig = rigObject.AddComponent<CameraManager>();
    engine::GameObject& pivot = Object("Pivot", {}, &rigObject);
    engine::GameObject& holder = Object("Holder", {}, &pivot);
    engine::GameObject& cameraObject = Object("Main Camera", {}, &holder);
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();

    explicit RigStage(engine::PlatformKind platform = engine::PlatformKind::Desktop) {
        input.SetPlatform(platform);
        holder.GetTransform().SetLocalPosition({0, 0, -6});
        cameraObject.SetTag(engine::Camera::MainTag);
        camera.fieldOfView = 60.0f;
        // Despite its name the mask lists the layers that do block the camera: a wall on layer 8
        // no longer counts once bit 8 is cleared.
        rig.ignoreLayers = engine::PhysicsSystem::AllLayers;
        rig.turnSmooth = 0.0f; // turn input reaches the angles unsmoothed unless a test wants it
    }
    // Runs the start step and one physics step without turning.
    void Begin() {
        // Holding stops the turning alone; follow, distance, offset and field of view already
        // glide one step here, so a test's first expected values are one step in. The test's own
        // holdCamera value is put back afterwards.
        const bool hold = rig.holdCamera;
        rig.holdCamera = true;
        Frames(1);
        rig.holdCamera = hold;
    }
    // One step with the mouse moved by `pixels` (0.1 axis units per pixel).
    void MouseStep(engine::Vector2 pixels) {
        input.QueueMouseMove(pixels);
        Frames(1);
    }
};

CameraState State(const std::string& id, float minAngle, float maxAngle, float cameraZ, float fov) {
    CameraState s;
    s.id = id;
    s.minAngle = minAngle;
    s.maxAngle = maxAngle;
    s.cameraZ = cameraZ;
    s.cameraFov = fov;
    return s;
}

struct Obstacle {
    Vector3 center;
    Vector3 size;
    int layer = 0;
};

struct CollisionCase {
    const char* name;
    std::vector<Obstacle> obstacles;
    int mask;
    float expected; // actualZ for a wanted cameraZ of -6
};

constexpr int All = engine::PhysicsSystem::AllLayers;

TEST(CameraCollisionTest, PullsTheCameraInFromObstaclesBehindOrBesideTheLine) {
    // A hit pulls the camera to two thirds of the distance at which it was found: the wall's near
    // face is at -3.5 + 0.5 = -3, giving -2, and boxes beside the points 4.5 and 1.5 back give -3
    // and -1. The small boxes span 0.5 to 1 off the line, so the line itself stays clear and the
    // sideways probing has to find them; the one centred at 1.5 starts at 1.25 and is out of
    // reach.
    const CollisionCase cases[] = {
        {"nothing near", {}, All, -6.0f},
        {"wall 3 behind: two thirds of the way", {{{0, 0, -3.5f}, {4, 4, 1}}}, All, -2.0f},
        {"beside the point 4.5 back, nothing beside 6 back",
         {{{0.75f, 0, -4.5f}, {0.5f, 0.5f, 0.5f}}},
         All,
         -3.0f},
        {"above the point 1.5 back", {{{0, 0.75f, -1.5f}, {0.5f, 0.5f, 0.5f}}}, All, -1.0f},
        {"beside 1.5 and 4.5 back: the farther point wins",
         {{{0.75f, 0, -1.5f}, {0.5f, 0.5f, 0.5f}}, {{-0.75f, 0, -4.5f}, {0.5f, 0.5f, 0.5f}}},
         All,
         -3.0f},
        {"beside the pivot itself", {{{0, -0.75f, 0}, {0.5f, 0.5f, 0.5f}}}, All, 0.0f},
        {"more than 1 to the side", {{{1.5f, 0, -4.5f}, {0.5f, 0.5f, 0.5f}}}, All, -6.0f},
        {"wall beyond the camera distance", {{{0, 0, -7.5f}, {4, 4, 1}}}, All, -6.0f},
        {"wall on a layer outside the mask", {{{0, 0, -3.5f}, {4, 4, 1}, 8}}, All & ~(1 << 8), -6.0f},
        // Engine fact: a ray ignores the colliders that contain its origin.
        {"box around the pivot is ignored by the rays that start in it",
         {{{0, 0, 0}, {1, 1, 1}}},
         All,
         -6.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RigStage stage;
        for (std::size_t i = 0; i < c.obstacles.size(); ++i)
            stage.Box("obstacle " + std::to_string(i), c.obstacles[i].center, c.obstacles[i].size,
                      c.obstacles[i].layer);
        stage.rig.ignoreLayers = c.mask;
        stage.Begin();
        float actualZ = -6.0f;
        stage.rig.CameraCollision(-6.0f, actualZ);
        EXPECT_NEAR(actualZ, c.expected, 1e-3f);
    }
}

TEST(CameraCollisionTest, HolderGlidesToThePulledInDistance) {
    RigStage stage;
    stage.Box("wall", {0, 0, -3.5f}, {4, 4, 1});
    stage.Begin();
    EXPECT_NEAR(stage.holder.GetTransform().LocalPosition().z, -5.6f, 1e-4f) << "lerp(-6, -2, 0.02 x 5)";
    stage.Frames(200);
    EXPECT_NEAR(stage.holder.GetTransform().LocalPosition().z, -2.0f, 1e-3f);
    EXPECT_EQ(stage.holder.GetTransform().LocalPosition().x, 0.0f);
    EXPECT_EQ(stage.holder.GetTransform().LocalPosition().y, 0.0f);
}

TEST(CameraPlacementTest, FieldOfViewGlidesToTheStateValueWithAFloorBelowOne) {
    struct Case {
        float fov;
        bool useDefault;
        float expected;
    };
    // A value below 1 is replaced by 2, yet 1 itself is kept, so 0.99 ends wider than 1. The last
    // row ignores its 0 and takes the 60 that the camera had at start.
    const Case cases[] = {{0.0f, false, 2.0f},
                          {0.99f, false, 2.0f},
                          {1.0f, false, 1.0f},
                          {35.0f, false, 35.0f},
                          {0.0f, true, 60.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("cameraFov " + std::to_string(c.fov) + (c.useDefault ? " from the default" : ""));
        RigStage stage;
        // The id has to be "Normal", since the start step asks for that state; another id would
        // leave the rig on its default state.
        CameraState normal = State("Normal", 15, 60, -6, c.fov);
        normal.useDefualtFov = c.useDefault;
        stage.rig.cameraStates = {normal};
        stage.Begin();
        EXPECT_NEAR(stage.camera.fieldOfView, 60.0f + (c.expected - 60.0f) * 0.1f, 1e-3f) << "first step";
        stage.Frames(400);
        EXPECT_NEAR(stage.camera.fieldOfView, c.expected, 1e-3f);
    }
}

TEST(CameraPlacementTest, PivotGlidesToTheStateOffsetOrToTheDefaultOrigin) {
    for (bool useDefault : {false, true}) {
        SCOPED_TRACE(useDefault ? "default position" : "own position");
        RigStage stage;
        CameraState normal = State("Normal", 15, 60, -6, 60);
        normal.pivotPosition = {2, 3, 0};
        normal.useDefualtPosition = useDefault;
        stage.rig.cameraStates = {normal};
        // The default goal is the origin and not where the pivot stood at start, so beginning at
        // (1, 1, 1) tells them apart. The first step gives (0.9, 0.9, 0.9) for the default and
        // (1.1, 1.2, 0.9) for the state's own offset.
        stage.pivot.GetTransform().SetLocalPosition({1, 1, 1});
        stage.Begin();
        const Vector3 goal = useDefault ? Vector3{} : Vector3{2, 3, 0};
        EXPECT_TRUE(
            Near(stage.pivot.GetTransform().LocalPosition(), Vector3::Lerp({1, 1, 1}, goal, 0.1f), 1e-4f));
    }
}

TEST(CameraFollowTest, RigGlidesToTheTargetAndKeepsTheLastPointWithoutOne) {
    RigStage stage;
    engine::GameObject& robot = stage.Object("robot", {10, 0, 0});
    stage.rig.target = &robot;
    stage.rig.targetPosOffset = {0, 2, 0};
    stage.Begin();
    EXPECT_TRUE(Near(stage.rigObject.GetTransform().Position(), {1, 0.2f, 0}, 1e-4f)) << "factor 0.02 x 5";
    // The rig has covered a tenth of the way so far, so it must remember the goal (10, 2, 0) by
    // itself to arrive there without a target.
    stage.world.Destroy(&robot);
    stage.Frames(300);
    EXPECT_TRUE(Near(stage.rigObject.GetTransform().Position(), {10, 2, 0}, 1e-3f));
}

TEST(CameraRotationTest, PitchStaysWithinTheActiveStateLimits) {
    struct Case {
        const char* name;
        bool customState;
        float pixelsY; // per step, up positive
        float expected;
    };
    // Upward input lowers the tilt, so the limits are -minAngle and maxAngle: 15 and 60 allow -15
    // to 60. 1000 pixels make 100 axis units and 150 degrees at turn speed 1.5, far past either
    // limit, while 20 pixels make 3 degrees per step and 6 after two.
    const Case cases[] = {{"default, input up", false, 1000, -15},
                          {"default, input down", false, -1000, 60},
                          {"own limits, up", true, 1000, -5},
                          {"own limits, down", true, -1000, 30},
                          {"small input up raises the view", false, 20, -3 * 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RigStage stage;
        if (c.customState)
            stage.rig.cameraStates = {State("Normal", 5, 30, -6, 60)};
        stage.Begin();
        for (int i = 0; i < 2; ++i)
            stage.MouseStep({0, c.pixelsY});
        EXPECT_NEAR(stage.rig.TiltAngle(), c.expected, 1e-3f);
        const Quaternion pitch = stage.pivot.GetTransform().LocalRotation();
        EXPECT_LT(Quaternion::Angle(pitch, Quaternion::Euler(c.expected, 0, 0)), 0.01f);
    }
}

TEST(CameraRotationTest, LookAngleWrapsPastAFullTurn) {
    struct Case {
        float start;
        float pixelsX; // x = pixels x 0.1, turning turnSpeed 1.5 x x
        float look;
        float yaw; // rig heading after the step, from 90
    };
    // 10 pixels add 1.5 degrees. Past 360 the angle restarts at 0 rather than keeping the
    // remainder, so 361 becomes 0 and not 1. The yaw closes a tenth of its gap, and since 360 and
    // -360 are the same heading as 0, going from 90 gives 81.
    const Case cases[] = {
        {359.5f, 10, 0, 81},   // 361: back to 0, the yaw glides toward 0
        {-359.5f, -10, 0, 90}, // -361: back to 0, the yaw stays this step
        {358.5f, 10, 360, 81}, // exactly 360 is kept
        {-358.5f, -10, -360, 81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.start));
        RigStage stage;
        stage.Begin();
        stage.rigObject.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
        stage.rig.ChnageLookAngle(c.start);
        stage.MouseStep({c.pixelsX, 0});
        EXPECT_NEAR(stage.rig.LookAngle(), c.look, 1e-3f);
        EXPECT_NEAR(YawOf(stage.rigObject.GetTransform()), c.yaw, 1e-2f);
    }
}

TEST(CameraRotationTest, TransformSwingsToTheHeadingAtTheNextRotationStep) {
    RigStage stage;
    stage.Begin();
    // Leaves the swing pending: the look angle stays at 0 until a step that is allowed to rotate
    // takes it up.
    stage.rig.Transform(90);
    EXPECT_TRUE(stage.rig.IsTransform);

    stage.rig.holdCamera = true;
    stage.Frames(3);
    EXPECT_TRUE(stage.rig.IsTransform) << "held cameras leave the swing pending";
    EXPECT_EQ(stage.rig.LookAngle(), 0.0f);

    stage.rig.holdCamera = false;
    stage.Frames(1);
    EXPECT_FALSE(stage.rig.IsTransform);
    // The look angle jumps to 90 at once while the rig's heading follows by a tenth of the gap: 9,
    // then 9 + 81 x 0.1 = 17.1.
    EXPECT_EQ(stage.rig.LookAngle(), 90.0f);
    EXPECT_NEAR(YawOf(stage.rigObject.GetTransform()), 9.0f, 1e-2f) << "slerp factor 0.02 x 5";
    stage.Frames(1);
    EXPECT_NEAR(YawOf(stage.rigObject.GetTransform()), 17.1f, 1e-2f) << "then it glides on toward lookAngle";
}

struct DragCase {
    const char* name;
    engine::Vector2 from, to;
    float x, y;
    int width = 1920, height = 1080;
};

TEST(CameraTouchTest, OnlyDragsAboveTheBottomThirdAndRightOfTheLeftThirdTurn) {
    // At 1920 x 1080 the bounds are x = 640 and y = 360. The left bound is exclusive: a finger at
    // 640 does not turn, one at 641 does. The position after the move decides, so a drag that
    // starts at 600 and ends at 700 counts with its whole 100 pixels, giving 10.
    const DragCase cases[] = {
        {"upper right", {1000, 600}, {1010, 605}, 1.0f, 0.5f},
        {"left third", {600, 600}, {610, 605}, 0, 0},
        {"on the left bound (640)", {630, 600}, {640, 605}, 0, 0},
        {"just right of it", {630, 600}, {641, 605}, 1.1f, 0.5f},
        {"bottom third", {1000, 350}, {1010, 355}, 0, 0},
        {"just above it (360)", {1000, 355}, {1010, 361}, 1.0f, 0.6f},
        {"where the finger is now counts", {600, 600}, {700, 600}, 10.0f, 0},
        {"bounds by integer division: 1000 div 3 = 333", {330, 300}, {333.5f, 300}, 0.35f, 0, 1000, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RigStage stage(engine::PlatformKind::Android);
        stage.render.SetScreenSize(c.width, c.height);
        stage.Begin();
        stage.input.QueueTouch(0, engine::TouchPhase::Began, c.from);
        stage.Frames(1);
        EXPECT_EQ(stage.rig.TurnX(), 0.0f) << "a touch that begins turns nothing";
        stage.input.QueueTouch(0, engine::TouchPhase::Moved, c.to);
        stage.Frames(1);
        EXPECT_NEAR(stage.rig.TurnX(), c.x, 1e-4f);
        EXPECT_NEAR(stage.rig.TurnY(), c.y, 1e-4f);
    }
}

TEST(CameraTouchTest, AHeldFingerKeepsTurningAndOnlyLiftingStopsIt) {
    RigStage stage(engine::PlatformKind::IOS);
    stage.Begin();
    stage.input.QueueTouch(0, engine::TouchPhase::Began, {1000, 600});
    stage.Frames(1);
    stage.input.QueueTouch(0, engine::TouchPhase::Moved, {1010, 600});
    stage.Frames(1);
    EXPECT_FLOAT_EQ(stage.rig.LookAngle(), 1.5f);

    stage.Frames(2); // stationary: the last drag's rate goes on
    EXPECT_FLOAT_EQ(stage.rig.TurnX(), 1.0f);
    EXPECT_FLOAT_EQ(stage.rig.LookAngle(), 4.5f);

    stage.input.QueueTouch(0, engine::TouchPhase::Ended, {1010, 600});
    stage.Frames(1);
    EXPECT_EQ(stage.rig.TurnX(), 0.0f);
    EXPECT_EQ(stage.rig.TurnY(), 0.0f);
    stage.Frames(2);
    EXPECT_FLOAT_EQ(stage.rig.LookAngle(), 4.5f);
}

// Frames at 60 Hz and physics steps at 50 Hz: one frame in six runs no step. A lift (or
// a drag) in any of the six frames of the cycle reaches the next step.
TEST(CameraTouchTest, ALiftOnAnyFrameOfThe60HzCycleStopsTheTurn) {
    constexpr float Frame60 = 1.0f / 60.0f;
    // Six frames last 0.1 s, the time of five steps, so trying each position covers the frame that
    // runs no step, whose lift has to be kept for the following step.
    for (int position = 0; position < 6; ++position) {
        SCOPED_TRACE("lift on frame " + std::to_string(position) + " of the cycle");
        RigStage stage(engine::PlatformKind::Android);
        stage.Begin();
        const auto frame = [&stage] {
            stage.world.Frame(Frame60);
        };
        stage.input.QueueTouch(0, engine::TouchPhase::Began, {1000, 600});
        frame();
        // Drag on every frame of two cycles: each step sees the movement since the one before.
        for (int i = 1; i <= 12; ++i) {
            stage.input.QueueTouch(0, engine::TouchPhase::Moved,
                                   {1000.0f + 10.0f * static_cast<float>(i), 600});
            frame();
        }
        EXPECT_GT(stage.rig.TurnX(), 0.0f);
        for (int i = 0; i < position; ++i)
            frame(); // the finger holds still
        // Lifted where the last drag ended, 1000 + 12 x 10, so the lift brings no movement of its
        // own.
        stage.input.QueueTouch(0, engine::TouchPhase::Ended, {1120, 600});
        // A whole cycle, so that steps have run after the lift wherever it fell.
        for (int i = 0; i < 6; ++i)
            frame();
        EXPECT_EQ(stage.rig.TurnX(), 0.0f);
        EXPECT_EQ(stage.rig.TurnY(), 0.0f);
        const float angle = stage.rig.LookAngle();
        for (int i = 0; i < 12; ++i)
            frame();
        EXPECT_EQ(stage.rig.LookAngle(), angle) << "the camera stops turning";
    }
}

TEST(CameraTouchTest, WithNoFingerDownTheLastValuesStay) {
    RigStage stage(engine::PlatformKind::Android);
    stage.Begin();
    stage.input.QueueTouch(3, engine::TouchPhase::Began, {1000, 600});
    stage.Frames(1);
    stage.input.QueueTouch(3, engine::TouchPhase::Moved, {1000, 620});
    stage.Frames(1);
    // Unlike Ended, Canceled does not zero the rates, so 20 pixels x 0.1 = 2 stays in TurnY, and
    // with no touch left nothing overwrites it.
    stage.input.QueueTouch(3, engine::TouchPhase::Canceled, {1000, 620});
    stage.Frames(1);
    EXPECT_FLOAT_EQ(stage.rig.TurnY(), 2.0f) << "a cancelled touch changes nothing";
    stage.Frames(2);
    ASSERT_EQ(stage.input.TouchCount(), 0);
    EXPECT_FLOAT_EQ(stage.rig.TurnY(), 2.0f);
}

TEST(CameraInputTest, TurnInputIsReadOnDesktopAndPhonesOnly) {
    struct Case {
        engine::PlatformKind platform;
        float x; // after a nudge of 2: it decays by the factor 0.02 x 12 first
    };
    // The nudge decays on both platforms, 2 x (1 - 0.24) = 1.52, but where input is not read it
    // does not reach TurnX. The y nudge starts at half the x nudge and decays by the same factor,
    // hence x / 2 below.
    const Case cases[] = {{engine::PlatformKind::Desktop, 1.52f}, {engine::PlatformKind::Other, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::ToString(c.platform));
        RigStage stage(c.platform);
        stage.Begin();
        stage.rig.AssingCameraOffset(2, 1);
        stage.MouseStep({0, 0});
        EXPECT_NEAR(stage.rig.OffsetX(), 1.52f, 1e-5f);
        EXPECT_NEAR(stage.rig.TurnX(), c.x, 1e-5f);
        EXPECT_NEAR(stage.rig.TurnY(), c.x / 2, 1e-5f);
    }
}

TEST(CameraInputTest, SmoothingLagsBehindTheInputAndCatchesUp) {
    RigStage stage;
    stage.rig.turnSmooth = 0.1f;
    stage.Begin();
    stage.MouseStep({10, 0});
    EXPECT_GT(stage.rig.SmoothX(), 0.0f);
    EXPECT_LT(stage.rig.SmoothX(), 1.0f);
    EXPECT_GT(stage.rig.SmoothXVelocity(), 0.0f);
    for (int i = 0; i < 100; ++i)
        stage.MouseStep({10, 0});
    EXPECT_NEAR(stage.rig.SmoothX(), 1.0f, 1e-3f);
}

TEST(CameraStateTest, DefaultStateComesFromTheSceneAtStart) {
    RigStage stage;
    // Set before Begin(), because the default state takes its field of view from the camera and
    // its cameraZ from the holder's -6 at start.
    stage.camera.fieldOfView = 50;
    stage.Begin();
    const CameraState& d = stage.rig.DefualtState();
    EXPECT_EQ(d.id, "defualt");
    EXPECT_EQ(d.minAngle, 15.0f);
    EXPECT_EQ(d.maxAngle, 60.0f);
    EXPECT_EQ(d.pivotPosition, Vector3{});
    EXPECT_EQ(d.cameraZ, -6.0f);
    EXPECT_EQ(d.cameraFov, 50.0f);
    EXPECT_EQ(stage.rig.activeStateID, "defualt");
    EXPECT_EQ(stage.rig.pivot.Get(), &stage.pivot);
    EXPECT_EQ(stage.rig.cameraTrans.Get(), &stage.holder);
}

TEST(CameraStateTest, AddDefaultAsNormalListsItAndMakesItActive) {
    RigStage stage;
    stage.rig.addDefualtAsNormal = true;
    // The list has no "Normal" of its own; the default state is renamed to it, appended after
    // "Aim" and made active.
    stage.rig.cameraStates = {State("Aim", 10, 20, -3, 40)};
    stage.Begin();
    ASSERT_EQ(stage.rig.cameraStates.size(), 2u);
    EXPECT_EQ(stage.rig.cameraStates[1].id, "Normal");
    EXPECT_EQ(stage.rig.cameraStates[1].cameraZ, -6.0f);
    EXPECT_EQ(stage.rig.DefualtState().id, "Normal");
    EXPECT_EQ(stage.rig.activeStateID, "Normal");
}

TEST(CameraStateTest, ChangeStateTakesTheFirstExactMatchAndIgnoresUnknownIds) {
    RigStage stage;
    // Two states share the id "Aim" and differ in cameraZ, so -3 shows that the first was taken.
    stage.rig.cameraStates = {State("Normal", 15, 60, -6, 60), State("Aim", 10, 20, -3, 40),
                              State("Aim", 10, 20, -9, 40)};
    stage.Begin();
    EXPECT_EQ(stage.rig.activeStateID, "Normal") << "start asks for \"Normal\"";

    stage.rig.ChangeState("aim");
    EXPECT_EQ(stage.rig.activeStateID, "Normal") << "ids compare case-sensitively";
    stage.rig.ChangeState("Zoom");
    EXPECT_EQ(stage.rig.activeStateID, "Normal");

    stage.rig.ChangeState("Aim");
    EXPECT_EQ(stage.rig.activeStateID, "Aim");
    EXPECT_EQ(stage.rig.activeState.cameraZ, -3.0f);
    EXPECT_EQ(stage.holder.GetTransform().LocalPosition().z, -6.0f) << "nothing moves at once";
    stage.Frames(1);
    EXPECT_NEAR(stage.holder.GetTransform().LocalPosition().z, -5.7f, 1e-4f);
}

TEST(CameraStartTest, WithoutAMainCameraTheRigLogsAndStaysIdle) {
    RigStage stage;
    // The rig finds its camera by tag, so removing the tag stands for a scene without a main
    // camera.
    stage.cameraObject.SetTag("Untagged");
    engine::GameObject& robot = stage.Object("robot", {10, 0, 0});
    stage.rig.target = &robot;
    // Five steps would have carried a working rig about 4 units toward the target, so staying at
    // the origin shows that it idles.
    stage.Frames(5);
    EXPECT_TRUE(stage.world.Log().Contains("There is No Camera Taged as Main Camera"));
    EXPECT_EQ(stage.rigObject.GetTransform().Position(), Vector3{});
    EXPECT_FALSE(stage.rig.pivot);
}

TEST(CameraStartTest, LockCursorLocksAndHidesItOnce) {
    RigStage stage;
    stage.rig.lockCursor = true;
    stage.Begin();
    EXPECT_TRUE(stage.input.CursorLocked());
    EXPECT_FALSE(stage.input.CursorVisible());
}

} // namespace
