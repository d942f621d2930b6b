/*
 * Builds small physics scenes, runs them for a fixed number of steps and compares the reports that
 * contact handlers received with what the rules promise. The usual path is a PhysicsStage, objects
 * with colliders and bodies, a Recorder on the sides of interest, then Steps, after which the
 * tests read the recorder's lines, step numbers and copied collisions. Recorders go on before the
 * first step, as a pair that already touches sends its enter then and not again. The later scenes
 * cover sleep and waking, child colliders, disabled listeners and handlers that throw.
 */
#include "tests/engine/physics/PhysicsStage.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace engine::physics_test {
namespace {

using Lines = std::vector<std::string>;

// A walker in the robot's manner: its step reads `grounded`, which contact reports set.
class Walker : public Component, public ContactHandler {
public:
    static constexpr const char* TypeName = "Walker";
    void FixedUpdate() override {
        lines.push_back(grounded ? "step grounded" : "step airborne");
        // Cleared right after it is read, so only a stay that arrives between two steps can set it
        // again. Without this, one touch would leave the walker grounded for good.
        grounded = false;
    }
    // Enter leaves `grounded` alone, which is why the second step still reads airborne although
    // the touch began in the first.
    void OnCollisionEnter(const Collision&) override { lines.push_back("enter"); }
    void OnCollisionStay(const Collision&) override {
        grounded = true;
        lines.push_back("stay");
    }
    bool grounded = false;
    Lines lines;
};

TEST(ContactReportTest, ComeAfterTheStepSoTheNextStepSeesThem) {
    PhysicsStage stage;
    stage.Ground();
    Rigidbody& body = stage.Crate("robot", {0, 0.5f, 0}, true);
    auto& walker = body.Owner().AddComponent<Walker>();
    stage.Steps(4);
    // Enter in the first step that touches, stay from the next; each step's callback sees
    // the reports of the step before.
    EXPECT_EQ((Lines{"step airborne", "enter", "step airborne", "stay", "step grounded", "stay",
                     "step grounded", "stay"}),
              walker.lines);
}

TEST(ContactReportTest, EnterStayEveryStepThenOneExitOnBothSides) {
    PhysicsStage stage;
    auto& groundLog = stage.Ground().AddComponent<Recorder>();
    // The ball's centre is at 0.5 and the ground's top at 0, so the ball touches from the first
    // step and the enter must carry step 1.
    Rigidbody& ball = stage.Object("ball", {0, 0.5f, 0}).AddComponent<Rigidbody>();
    ball.Owner().AddComponent<SphereCollider>();
    auto& ballLog = ball.Owner().AddComponent<Recorder>();
    stage.Steps(6);
    // Throws the ball upwards so that it parts from the ground within the next six steps and the
    // log ends with an exit.
    ball.SetVelocity({0, 5, 0});
    stage.Steps(6);

    // The front and back reads below need a filled log, so the test stops here when too few
    // reports came.
    ASSERT_GE(ballLog.lines.size(), 4u);
    EXPECT_EQ("collision enter ground", ballLog.lines.front());
    EXPECT_EQ("collision exit ground", ballLog.lines.back());
    EXPECT_EQ(1, ballLog.Count("collision enter"));
    EXPECT_EQ(1, ballLog.Count("collision exit"));
    // All lines but the first enter and the last exit must be stays: a log of 8 lines holds 6.
    EXPECT_EQ(static_cast<int>(ballLog.lines.size()) - 2, ballLog.Count("collision stay"));
    for (std::size_t i = 1; i < ballLog.steps.size(); ++i)
        EXPECT_EQ(ballLog.steps[i - 1] + 1, ballLog.steps[i]) << "a report in every step, line " << i;
    EXPECT_EQ(1, ballLog.steps.front());

    // The ground must have heard the same phases in the same order. Each ball line is cut at its
    // last space and given the other name, so "collision enter ground" becomes "collision enter
    // ball".
    Lines mirrored;
    for (const auto& line : ballLog.lines)
        mirrored.push_back(line.substr(0, line.rfind(' ')) + " ball");
    EXPECT_EQ(mirrored, groundLog.lines);
    EXPECT_TRUE(ballLog.collisions.back().contacts.empty()) << "an exit has no points";
}

TEST(ContactReportTest, PointsNormalsAndRelativeVelocityFaceEachReceiver) {
    PhysicsStage stage;
    auto& groundLog = stage.Ground().AddComponent<Recorder>();
    Rigidbody& ball = stage.Object("ball", {0, 1.5f, 0}).AddComponent<Rigidbody>();
    auto& sphere = ball.Owner().AddComponent<SphereCollider>();
    auto& ballLog = ball.Owner().AddComponent<Recorder>();
    // Steps singly until the first report; the limit of 100 ends the loop if the ball never lands,
    // and the assertion below then fails.
    for (int i = 0; i < 100 && ballLog.lines.empty(); ++i)
        stage.Steps(1);
    ASSERT_FALSE(ballLog.collisions.empty());

    const Collision& hit = ballLog.collisions.front();
    EXPECT_EQ(&stage.world.Find("ground")->GetComponent<BoxCollider>()->Owner(), hit.gameObject);
    // The ground has a collider but no Rigidbody, so the ball's report carries a null body.
    EXPECT_EQ(nullptr, hit.rigidbody);
    EXPECT_EQ(&sphere, hit.thisCollider);
    // Relative velocity is the other side's minus the receiver's: 0 for the ground minus a
    // negative fall speed gives a positive y.
    EXPECT_GT(hit.relativeVelocity.y, 1.0f) << "the ground comes up at the falling ball";
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_TRUE(Near(Vector3::Up(), hit.contacts.front().normal, 1e-3f)) << hit.contacts.front().normal;
    EXPECT_NEAR(0.0f, hit.contacts.front().point.y, 0.1f);
    EXPECT_EQ(&sphere, hit.contacts.front().thisCollider);

    // The same touch from the ground's side: the other object is now the ball, and both the
    // velocity and the normal change sign.
    const Collision& seen = groundLog.collisions.front();
    EXPECT_EQ(&ball.Owner(), seen.gameObject);
    EXPECT_EQ(&ball, seen.rigidbody);
    EXPECT_LT(seen.relativeVelocity.y, -1.0f);
    EXPECT_TRUE(Near(Vector3::Down(), seen.contacts.front().normal, 1e-3f));
    EXPECT_EQ(&sphere, seen.contacts.front().otherCollider);
}

// Static here means a collider with no Rigidbody at all; the other two kinds get one, as MakeSide
// shows.
enum class Kind { Static, Kinematic, Dynamic };

// One row of the table of rules: the kind and trigger flag of both sides, and in `reports` whether
// each side should hear exactly one enter.
struct PairCase {
    const char* name;
    Kind a;
    bool aTrigger;
    Kind b;
    bool bTrigger;
    bool reports;
};

class WhoReportsTest : public ::testing::TestWithParam<PairCase> {};

// Makes one unit box of the pair and returns its Recorder. The reference points into the stage's
// world, so the stage must outlive it.
Recorder& MakeSide(PhysicsStage& stage, const char* name, Vector3 position, Kind kind, bool trigger) {
    BoxCollider& box = stage.Box(name, position);
    box.SetIsTrigger(trigger);
    if (kind != Kind::Static) {
        auto& body = box.Owner().AddComponent<Rigidbody>();
        // Without gravity, the overlap with the other box is the only thing in the scene that can
        // push a dynamic side.
        body.SetUseGravity(false);
        body.SetIsKinematic(kind == Kind::Kinematic);
    }
    return box.Owner().AddComponent<Recorder>();
}

TEST_P(WhoReportsTest, OverlappingPair) {
    const PairCase& c = GetParam();
    PhysicsStage stage;
    Recorder& a = MakeSide(stage, "a", {0, 0, 0}, c.a, c.aTrigger);
    // Unit boxes with centres 0.5 apart overlap by half their depth, so the pair touches from the
    // first step.
    Recorder& b = MakeSide(stage, "b", {0, 0, 0.5f}, c.b, c.bTrigger);
    stage.Steps(2);
    // A trigger on either side makes the whole pair a trigger pair, so both sides are asked for
    // the trigger kind even if only one has the flag.
    const char* kind = c.aTrigger || c.bTrigger ? "trigger enter" : "collision enter";
    EXPECT_EQ(c.reports ? 1 : 0, a.Count(kind));
    EXPECT_EQ(c.reports ? 1 : 0, b.Count(kind));
    // Equal totals also catch a stay or a report of the other kind that reached only one side,
    // which the two counts above would miss.
    EXPECT_EQ(a.lines.size(), b.lines.size());
}

// Collisions need a dynamic body; triggers need a body of either kind on one side.
INSTANTIATE_TEST_SUITE_P(
    Rules, WhoReportsTest,
    ::testing::Values(PairCase{"DynamicStatic", Kind::Dynamic, false, Kind::Static, false, true},
                      PairCase{"DynamicKinematic", Kind::Dynamic, false, Kind::Kinematic, false, true},
                      PairCase{"DynamicDynamic", Kind::Dynamic, false, Kind::Dynamic, false, true},
                      PairCase{"KinematicStatic", Kind::Kinematic, false, Kind::Static, false, false},
                      PairCase{"KinematicKinematic", Kind::Kinematic, false, Kind::Kinematic, false, false},
                      PairCase{"TriggerKinematic", Kind::Static, true, Kind::Kinematic, false, true},
                      PairCase{"TriggerDynamic", Kind::Static, true, Kind::Dynamic, false, true},
                      PairCase{"TriggerStatic", Kind::Static, true, Kind::Static, false, false},
                      PairCase{"TriggerTrigger", Kind::Static, true, Kind::Static, true, false},
                      PairCase{"KinematicTriggerStatic", Kind::Kinematic, true, Kind::Static, false, true},
                      PairCase{"KinematicTriggers", Kind::Kinematic, true, Kind::Kinematic, true, true}),
    [](const auto& p) { return std::string(p.param.name); });

// The references point to objects inside `stage`, so `stage` must stay the first member: members
// are initialised in declaration order, and the zone, the mover and its log are built from it.
struct TriggerScene {
    PhysicsStage stage;
    Recorder& zone;
    Rigidbody& mover;
    Recorder& moverLog;

    explicit TriggerScene(Vector3 start)
        : zone(MakeZone(stage)), mover(MakeMover(stage, start)),
          moverLog(mover.Owner().AddComponent<Recorder>()) {}

    // Static because it runs in the initialiser list, before the scene is complete, and so gets
    // the stage passed in.
    static Recorder& MakeZone(PhysicsStage& stage) {
        BoxCollider& box = stage.Box("zone", {0, 0, 0}, {2, 2, 2});
        box.SetIsTrigger(true);
        return box.Owner().AddComponent<Recorder>();
    }
    static Rigidbody& MakeMover(PhysicsStage& stage, Vector3 start) {
        GameObject& object = stage.Object("mover", start);
        object.AddComponent<SphereCollider>();
        auto& body = object.AddComponent<Rigidbody>();
        // Kinematic, so the mover goes only where the test puts it and a scene that starts it at
        // the centre keeps it there.
        body.SetIsKinematic(true);
        return body;
    }
};

TEST(TriggerReportTest, KinematicBodyPassingThroughEntersStaysAndExits) {
    TriggerScene scene({-3.1f, 0, 0});
    for (int i = 1; i <= 25; ++i) {
        // The position is worked out from the start each time, so rounding does not add up. The
        // offset of 0.1 keeps the samples off the limit of 1.5: step 6 is at -1.60, step 7 at
        // -1.35, step 18 at 1.40 and step 19 at 1.65.
        scene.mover.MovePosition({-3.1f + 0.25f * static_cast<float>(i), 0, 0});
        scene.stage.Steps(1);
    }
    Recorder& zone = scene.zone;
    ASSERT_GE(zone.lines.size(), 3u);
    EXPECT_EQ("trigger enter mover", zone.lines.front());
    EXPECT_EQ("trigger exit mover", zone.lines.back());
    EXPECT_EQ(1, zone.Count("trigger enter"));
    EXPECT_EQ(1, zone.Count("trigger exit"));
    // Overlapping while |x| < 1.5: from x = -1.35 to 1.40, 12 steps, the first of them the enter.
    EXPECT_EQ(11, zone.Count("trigger stay"));
    // The prefix "collision" matches all three phases, so this rules out any solid contact with
    // the zone.
    EXPECT_EQ(0, zone.Count("collision"));
    EXPECT_EQ(zone.lines.size(), scene.moverLog.lines.size());
    EXPECT_EQ("trigger enter zone", scene.moverLog.lines.front());
    EXPECT_EQ("trigger exit zone", scene.moverLog.lines.back());
}

// One way for the mover to vanish while inside the zone. The lambdas capture nothing, which lets
// them convert to this plain function pointer.
struct LeaveCase {
    const char* name;
    void (*leave)(World&, Rigidbody& mover);
};

class LeavingInsideTriggerTest : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeavingInsideTriggerTest, SendsNoExit) {
    TriggerScene scene({0, 0, 0});
    scene.stage.Steps(2);
    // Makes sure the mover is inside and already reported; otherwise a missing exit would prove
    // nothing.
    ASSERT_EQ((Lines{"trigger enter mover", "trigger stay mover"}), scene.zone.lines);
    GetParam().leave(scene.stage.world, scene.mover);
    // Several steps, so that an exit sent late would show up as well.
    scene.stage.Steps(5);
    EXPECT_EQ(0, scene.zone.Count("trigger exit"));
    EXPECT_EQ(1, scene.zone.Count("trigger enter"));
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingInsideTriggerTest,
                         ::testing::Values(LeaveCase{"ColliderDisabled",
                                                     [](World&, Rigidbody& m) {
                                                         m.Owner().GetComponent<SphereCollider>()->SetEnabled(
                                                             false);
                                                     }},
                                           LeaveCase{"ObjectDeactivated",
                                                     [](World&, Rigidbody& m) {
                                                         m.Owner().SetActive(false);
                                                     }},
                                           LeaveCase{"ObjectDestroyed",
                                                     [](World& w, Rigidbody& m) {
                                                         // The mover and its log must not be used after this,
                                                         // which is why the test reads only the zone's log
                                                         // from here on.
                                                         w.Destroy(&m.Owner());
                                                     }},
                                           LeaveCase{"ColliderDestroyed",
                                                     [](World& w, Rigidbody& m) {
                                                         // Here the body and its object stay in the world and
                                                         // only the shape goes.
                                                         w.Destroy(m.Owner().GetComponent<SphereCollider>());
                                                     }}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(TriggerReportTest, ReenabledColliderEntersAgain) {
    TriggerScene scene({0, 0, 0});
    scene.stage.Steps(2);
    auto* sphere = scene.mover.Owner().GetComponent<SphereCollider>();
    sphere->SetEnabled(false);
    scene.stage.Steps(2);
    sphere->SetEnabled(true);
    scene.stage.Steps(1);
    // The two steps with the collider disabled add no line, not even an exit, and the touch after
    // enabling counts as new, hence a second enter.
    EXPECT_EQ((Lines{"trigger enter mover", "trigger stay mover", "trigger enter mover"}), scene.zone.lines);
}

TEST(ContactReportTest, SleepingPairReportsNothingUntilWoken) {
    PhysicsStage stage;
    stage.Ground();
    Rigidbody& crate = stage.Crate("crate", {0, 0.5f, 0}, true);
    auto& log = crate.Owner().AddComponent<Recorder>();
    stage.Steps(300);
    ASSERT_TRUE(crate.IsSleeping());
    const int stays = log.Count("collision stay");
    // In 300 steps one is the enter, so a crate that never slept would give 299 stays; fewer means
    // that reports stopped.
    EXPECT_LT(stays, 299) << "no stay once asleep";
    EXPECT_GT(stays, 50);
    EXPECT_EQ(0, log.Count("collision exit"));

    crate.WakeUp();
    stage.Steps(1);
    // The pair was kept through the sleep, so waking goes on with a stay and the count of enters
    // remains 1.
    EXPECT_EQ(stays + 1, log.Count("collision stay"));
    EXPECT_EQ(1, log.Count("collision enter"));
}

// Pushes its body down every step, as the robot applies its own gravity.
class OwnGravity : public Component {
public:
    static constexpr const char* TypeName = "OwnGravity";
    void FixedUpdate() override {
        // Needs a Rigidbody on the same object, as the pointer is used without a check.
        Owner().GetComponent<Rigidbody>()->AddForce({0, -10, 0}, ForceMode::Acceleration);
    }
};

TEST(ContactReportTest, ABodyPushedEveryStepStaysAwakeAndKeepsReporting) {
    PhysicsStage stage;
    stage.Ground();
    // The stage's gravity is off for this body, so OwnGravity gives the only downward pull.
    Rigidbody& robot = stage.Crate("robot", {0, 0.5f, 0}, false);
    robot.SetFreezeRotation(true);
    robot.Owner().AddComponent<OwnGravity>();
    auto& log = robot.Owner().AddComponent<Recorder>();
    stage.Steps(300);
    EXPECT_FALSE(robot.IsSleeping());
    // One enter and then a stay in each of the other 299 steps, so not a single step was slept
    // through.
    EXPECT_EQ(299, log.Count("collision stay"));
}

// Stands as the robot does: its own gravity, a zero walk correction, the heading set.
class Stander : public Component {
public:
    static constexpr const char* TypeName = "Stander";
    void FixedUpdate() override {
        auto& body = *Owner().GetComponent<Rigidbody>();
        // Written in every step although the heading does not change, so the body has its
        // transform set while it stands.
        GetTransform().SetRotation(Quaternion::LookRotation({0.3f, 0, 1}));
        Vector3 change = -body.Velocity();
        // Only the sideways speed is cancelled. With y left in, the correction would also take
        // away the fall speed, and the body would not settle under its own pull.
        change.y = 0;
        body.AddForce(change, ForceMode::VelocityChange);
        // The force grows with the mass, so the pull is the same for any body: at a mass of 300 it
        // is 3000 downwards.
        body.AddForce({0, -10 * body.Mass(), 0});
    }
};

TEST(ContactReportTest, AWalkerAtRestOnAMeshFloorKeepsItsGround) {
    // The robot's case: a capsule pushed down on a large triangle floor settles at a
    // separation of about 0, sometimes a hair above it; that still touches.
    PhysicsStage stage;
    GameObject& floor = stage.Object("floor", {});
    floor.AddComponent<MeshCollider>().SetVertices(
        {{-300, 0, -300}, {300, 0, -300}, {300, 0, 300}, {-300, 0, 300}});
    // Two triangles share the diagonal from corner 0 to corner 2, both wound so that the cross
    // product of their edges points up. The robot at x 0, z -40 stands clear of that diagonal, on
    // the first one.
    floor.GetComponent<MeshCollider>()->SetTriangles({0, 2, 1, 0, 3, 2});
    GameObject& robot = stage.Object("robot", {0, 0.6f, -40});
    auto& body = robot.AddComponent<Rigidbody>();
    body.SetMass(300);
    body.SetUseGravity(false);
    body.SetFreezeRotation(true);
    auto& capsule = robot.AddComponent<CapsuleCollider>();
    // With a height of 3 and its centre at 1.5, the capsule's lowest point is the object's origin,
    // so it starts 0.6 above the floor and has to fall first.
    capsule.SetCenter({0, 1.5f, 0});
    capsule.SetRadius(0.6f);
    capsule.SetHeight(3);
    robot.AddComponent<Stander>();
    auto& log = robot.AddComponent<Recorder>();
    stage.Steps(400);
    EXPECT_EQ(1, log.Count("collision enter"));
    EXPECT_EQ(0, log.Count("collision exit"));
    ASSERT_FALSE(log.steps.empty());
    // The enter comes only after the fall, so the test looks at the step of the last report
    // instead of a count of stays.
    EXPECT_EQ(400, log.steps.back()) << "still reporting in the last step";
}

TEST(ContactReportTest, RemovingTheGroundWakesWhatSleepsOnIt) {
    PhysicsStage stage;
    GameObject& ground = stage.Ground();
    Rigidbody& crate = stage.Crate("crate", {0, 0.5f, 0}, true);
    auto& log = crate.Owner().AddComponent<Recorder>();
    stage.Steps(300);
    ASSERT_TRUE(crate.IsSleeping());
    ground.GetComponent<BoxCollider>()->SetEnabled(false);
    stage.Steps(10);
    EXPECT_FALSE(crate.IsSleeping());
    // At rest the centre was at 0.5, so a height below 0.3 shows that the crate really fell and
    // was not merely marked awake.
    EXPECT_LT(crate.GetTransform().Position().y, 0.3f);
    EXPECT_EQ(0, log.Count("collision exit")) << "a collider that leaves sends no exit";
}

// Slides up and down by a hair every step, as a lift or a door moved by game code.
class Shaker : public Component {
public:
    static constexpr const char* TypeName = "Shaker";
    void FixedUpdate() override {
        // Flips first, so the first move is up, and each pair of moves brings the object back to
        // where it was.
        up_ = !up_;
        GetTransform().SetPosition(GetTransform().Position() + Vector3{0, up_ ? 0.01f : -0.01f, 0});
    }

private:
    bool up_ = false;
};

TEST(ContactReportTest, AMovingStaticColliderKeepsAwakeOnlyWhatItComesNear) {
    // A static collider that moves wakes the bodies within 5 cm of it (and restarts their
    // count towards sleep) every step, whichever side they are on; one 20 cm away, on either
    // side, settles and sleeps as if the collider stood still.
    for (const float side : {1.0f, -1.0f}) {
        for (const float gap : {0.03f, 0.2f}) {
            SCOPED_TRACE("side " + std::to_string(side) + ", gap " + std::to_string(gap));
            PhysicsStage stage;
            stage.Ground();
            Rigidbody& crate = stage.Crate("crate", {0, 0.5f, 0}, true);
            // The wall is 1 wide, so its near face is at 0.5 + gap and the crate's at 0.5: a gap
            // of 0.03 puts the centre at 1.03 and the face at 0.53.
            stage.Box("wall", {side * (1.0f + gap), 1.5f, 0}, {1, 3, 1}).Owner().AddComponent<Shaker>();
            stage.Steps(300);
            // True only for the gap of 0.2, so the crate must sleep there and must be awake at
            // 0.03.
            EXPECT_EQ(gap > 0.1f, crate.IsSleeping());
        }
    }
}

TEST(ContactReportTest, ChildCollidersReportToTheBodyAndTriggersAlsoToThemselves) {
    PhysicsStage stage;
    auto& groundLog = stage.Ground().AddComponent<Recorder>();
    GameObject& robot = stage.Object("robot", {0, 0.5f, 0});
    auto& body = robot.AddComponent<Rigidbody>();
    body.SetFreezeRotation(true);
    auto& robotLog = robot.AddComponent<Recorder>();
    // The robot object has no collider of its own; this child box, centred at 0.5, is what touches
    // the ground.
    GameObject& feet = stage.Object("feet", {0, 0.5f, 0}, &robot);
    auto& feetBox = feet.AddComponent<BoxCollider>();
    auto& feetLog = feet.AddComponent<Recorder>();
    GameObject& hitbox = stage.Object("hitbox", {0, 1.5f, 2}, &robot);
    auto& hitSphere = hitbox.AddComponent<SphereCollider>();
    hitSphere.SetIsTrigger(true);
    auto& hitboxLog = hitbox.AddComponent<Recorder>();
    // A solid box at the very place of the hitbox, too far along z to touch the feet, so it can
    // only meet the trigger.
    auto& dummyLog = stage.Box("dummy", {0, 1.5f, 2}).Owner().AddComponent<Recorder>();
    stage.Steps(1);

    EXPECT_EQ(&body, feetBox.AttachedRigidbody());
    EXPECT_EQ(&body, hitSphere.AttachedRigidbody());
    // The body's object hears both children, and within one step the trigger report is expected
    // before the collision.
    EXPECT_EQ((Lines{"trigger enter dummy", "collision enter ground"}), robotLog.lines);
    EXPECT_TRUE(feetLog.lines.empty()) << "collisions go to the body's object only";
    EXPECT_EQ((Lines{"trigger enter dummy"}), hitboxLog.lines);
    // The other side is given the object that holds the collider, "hitbox" or "feet", and not the
    // robot that holds the body.
    EXPECT_EQ((Lines{"trigger enter hitbox"}), dummyLog.lines);
    EXPECT_EQ((Lines{"collision enter feet"}), groundLog.lines);
    ASSERT_EQ(1u, robotLog.collisions.size());
    EXPECT_EQ(&feetBox, robotLog.collisions.front().thisCollider);
}

TEST(ContactReportTest, DisabledComponentsStillHearReports) {
    PhysicsStage stage;
    stage.Ground();
    Rigidbody& crate = stage.Crate("crate", {0, 0.5f, 0}, true);
    auto& log = crate.Owner().AddComponent<Recorder>();
    // Switches off only the listener; the crate's collider and body stay enabled, so the contact
    // still takes place.
    log.SetEnabled(false);
    stage.Steps(1);
    EXPECT_EQ((Lines{"collision enter ground"}), log.lines);
}

class Thrower : public Component, public ContactHandler {
public:
    static constexpr const char* TypeName = "Thrower";
    void OnCollisionEnter(const Collision&) override { throw std::runtime_error("boom"); }
};

TEST(ContactReportTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    PhysicsStage stage;
    stage.Ground();
    Rigidbody& crate = stage.Crate("crate", {0, 0.5f, 0}, true);
    // Added ahead of the recorder, so a loop over handlers in that order that ended at the
    // exception would leave the log empty.
    crate.Owner().AddComponent<Thrower>();
    auto& log = crate.Owner().AddComponent<Recorder>();
    stage.Steps(1);
    EXPECT_EQ((Lines{"collision enter ground"}), log.lines);
    // The message names the callback, the component's TypeName, the object and the exception's
    // text, which is enough to find the handler.
    EXPECT_TRUE(stage.world.Log().Contains("OnCollisionEnter of Thrower on 'crate' stopped: boom"));
}

} // namespace
} // namespace engine::physics_test
