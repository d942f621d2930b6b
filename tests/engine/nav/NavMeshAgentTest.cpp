/*
 * Drives a single agent, and in two tests a pair, through walks on a navigation mesh and checks
 * where it ends and what it reports on the way. A test sets the agent's fields, calls
 * SetDestination and then runs frames, because the walking itself happens only as frames run.
 * HasPath turning false is the sign of arrival that the waiting loops look for, and
 * RemainingDistance is Infinity for as long as the distance is not known. Each test builds its own
 * stage or world, so nothing carries over from one to the next. Flat compares positions without
 * their height, which is why height gets checks of its own.
 */
#include "NavStage.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace engine::nav_test {
namespace {

// With no path the distance is 0, not Infinity, so a distance of 0 alone cannot tell an agent that
// has arrived from one that was never sent; HasPath has to be asked as well.
TEST(NavMeshAgent, WithoutAPathNothingRemainsAndNothingIsPending) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {0, 0, 0});
    stage.Frames(1);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.PathPending());
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    EXPECT_EQ(agent.Velocity(), Vector3{});
}

// SetDestination accepts the target at once, but the route is worked out in the next frame. In
// between, HasPath and PathPending are both true.
TEST(NavMeshAgent, PathIsPendingUntilTheCrowdUpdateThenTheDistanceIsKnown) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {0, 0, 0});
    ASSERT_TRUE(agent.SetDestination({8, 0, 6}));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_TRUE(agent.PathPending());
    // Infinity stands for "not known yet". A caller testing the distance against a stopping
    // distance therefore cannot take a pending path for an arrival.
    EXPECT_EQ(agent.RemainingDistance(), NavMeshAgent::Infinity);
    stage.Frames(1);
    EXPECT_FALSE(agent.PathPending());
    // Over open ground the path is the straight line, sqrt(8 * 8 + 6 * 6) = 10. The tolerance
    // takes up what the agent already walked in this first frame.
    EXPECT_NEAR(agent.RemainingDistance(), 10.0f, 0.1f);
    EXPECT_NEAR(agent.Destination().x, 8.0f, 0.01f);
    EXPECT_NEAR(agent.Destination().z, 6.0f, 0.01f);
}

// No frame runs here: Destination already gives the snapped point when SetDestination returns. The
// tolerance is there because the mesh only approximates the height of the ground.
TEST(NavMeshAgent, DestinationIsSnappedOntoTheMesh) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {0, 0, 0});
    ASSERT_TRUE(agent.SetDestination({5, 1.2f, 0})); // above the ground, as an object's origin
    EXPECT_NEAR(agent.Destination().y, 0.0f, 0.15f);
}

// One way of ending a walk. The two settings are crossed, so that stopping short and braking are
// checked separately and together.
struct ArrivalCase {
    const char* name;
    float stoppingDistance;
    // Also picks which expectations apply: at rest on the stopping point, or sliding on past it.
    bool autoBraking;
};

class NavMeshAgentArrival : public testing::TestWithParam<ArrivalCase> {};

// The walk from (-8, 0, 0) to (8, 0, 2) is sqrt(16 * 16 + 2 * 2), about 16.12 long, so a stopping
// distance of 3 should end it after about 13.12.
TEST_P(NavMeshAgentArrival, WalksThereAndStopsWithinTheStoppingDistance) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {-8, 0, 0});
    agent.stoppingDistance = GetParam().stoppingDistance;
    agent.autoBraking = GetParam().autoBraking;
    const Vector3 target{8, 0, 2};
    ASSERT_TRUE(agent.SetDestination(target));
    // The path is dropped as soon as the agent is within its stopping distance, which can be
    // before it has come to rest.
    ASSERT_TRUE(stage.RunUntil([&] { return !agent.HasPath(); }, 15.0f));
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    EXPECT_FALSE(agent.PathPending());
    const float left = Flat(agent.GetTransform().Position(), target);
    EXPECT_LE(left, GetParam().stoppingDistance + 0.06f);
    // An agent that does not brake ahead is still moving when its path ends, so its resting place
    // is read only after these further frames.
    stage.Frames(120);
    const Vector3 rest = agent.GetTransform().Position();
    EXPECT_LT(agent.Velocity().Magnitude(), 0.01f);
    // Distance from the start equals the length walked only because nothing stands in the way and
    // the line is straight.
    const float travelled = Flat(rest, {-8, 0, 0});
    const float toStop = Flat(target, {-8, 0, 0}) - GetParam().stoppingDistance;
    if (GetParam().autoBraking) {
        // At rest right where it should stop.
        EXPECT_NEAR(travelled, toStop, 0.1f);
    } else {
        // Still at full speed there: it brakes from it with its acceleration, v^2 / 2a on.
        const float slide = agent.speed * agent.speed / (2.0f * agent.acceleration);
        // A speed of 4 with an acceleration of 8, for example, slides 16 / 16 = 1 unit. Asking for
        // at least half the slide tells this case from the braking one, which stops at toStop.
        EXPECT_GT(travelled, toStop + slide * 0.5f);
        EXPECT_LT(travelled, toStop + slide + 0.1f);
    }
}

// GoogleTest allows only letters, digits and underscores in the generated names, and they must
// differ within the suite, so the case names are written that way.
INSTANTIATE_TEST_SUITE_P(Cases, NavMeshAgentArrival,
                         testing::Values(ArrivalCase{"braking_to_the_point", 0.0f, true},
                                         ArrivalCase{"braking_short_of_it", 3.0f, true},
                                         ArrivalCase{"no_braking", 0.0f, false},
                                         ArrivalCase{"no_braking_short_of_it", 3.0f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

class NavMeshAgentSpeed : public testing::TestWithParam<float> {};

// The strong acceleration makes the start-up negligible: 7 / 100 = 0.07 s at the highest speed.
// The time for the 30 units then depends almost wholly on the speed.
TEST_P(NavMeshAgentSpeed, NeverExceedsItsSpeedAndTakesTheTimeItShould) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {-15, 0, 0});
    agent.speed = GetParam();
    agent.acceleration = 100.0f;
    ASSERT_TRUE(agent.SetDestination({15, 0, 0}));
    float fastest = 0.0f;
    int frames = 0;
    // The cap on frames keeps a walk that never arrives from hanging the test.
    while (agent.HasPath() && frames < 60 * 60) {
        stage.Frames(1);
        ++frames;
        fastest = std::max(fastest, agent.Velocity().Magnitude());
    }
    EXPECT_LE(fastest, GetParam() + 0.01f);
    EXPECT_GT(fastest, GetParam() * 0.95f);
    const float seconds = static_cast<float>(frames) * Frame;
    // At 3.5 the walk must take between 29.9 / 3.5 = 8.54 s and 30 / 3.5 * 1.15 + 0.5 = 10.36 s.
    // The lower bound catches an agent that covers ground faster than its reported velocity says.
    EXPECT_GT(seconds, (30.0f - 0.1f) / GetParam());
    EXPECT_LT(seconds, 30.0f / GetParam() * 1.15f + 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, NavMeshAgentSpeed, testing::Values(1.0f, 3.5f, 7.0f));

// The wall reaches from z = -8 to 8 and is 1 thick. The direct way is 12 units; round an end it is
// at least 20, so the bounds of 16 and 17 can only be met by a detour.
TEST(NavMeshAgent, WalksRoundAWallNotThroughIt) {
    NavStage stage;
    stage.Box("wall", {0, 1, 0}, {1, 2, 16});
    auto& agent = stage.Agent("soldier", {-6, 0, 0});
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    stage.Frames(1);
    EXPECT_GT(agent.RemainingDistance(), 16.0f) << "the path goes round the wall's end";
    float travelled = 0.0f;
    Vector3 last = agent.GetTransform().Position();
    while (agent.HasPath() && travelled < 100.0f) {
        stage.Frames(1);
        const Vector3 p = agent.GetTransform().Position();
        travelled += Flat(p, last);
        last = p;
        // The agent's centre must stay its radius away from the wall's face, which lies 0.5 from
        // the middle. The 0.05 taken off allows for the mesh's coarse edges.
        EXPECT_FALSE(std::fabs(p.x) < 0.5f + agent.radius - 0.05f && std::fabs(p.z) < 8.0f)
            << "inside the wall at " << p;
        // EXPECT does not leave the loop, so without this break one bad walk would report a
        // failure in every remaining frame.
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_LT(Flat(last, {6, 0, 0}), 0.1f);
    EXPECT_GT(travelled, 17.0f);
}

// A refused destination also drops the path the agent was following; it does not carry on to the
// old target.
TEST(NavMeshAgent, DestinationOffTheMeshIsNamedOnceAndTheAgentStandsStill) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {0, 0, 0});
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    stage.Frames(10);
    const Vector3 at = agent.GetTransform().Position();
    EXPECT_FALSE(agent.SetDestination({60, 0, 0}));
    EXPECT_FALSE(agent.SetDestination({60, 0, 0}));
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(stage.Warnings("NavMeshAgent on 'soldier' stands still: its destination (60, 0, 0) is off the "
                             "navigation mesh"),
              1);
    stage.Frames(120);
    // The agent was walking when the refusal came, so it may roll on a little, but far less than
    // the distance left to its old target.
    EXPECT_LT(Flat(agent.GetTransform().Position(), at), 1.0f); // only braking
    EXPECT_TRUE(Finite(agent.GetTransform().Position()));
    // NaN spreads through every sum it enters, so it has to be turned away before it reaches the
    // agent's position. The Finite check below would show it there.
    EXPECT_FALSE(agent.SetDestination({NAN, 0, 0}));
    EXPECT_EQ(stage.Warnings("its destination (nan, 0, 0) is not a point"), 0); // said once already
    EXPECT_TRUE(Finite(agent.GetTransform().Position()));
}

// The exact comparison of positions shows that an agent off the mesh is left where it was put, not
// pulled to the nearest ground.
TEST(NavMeshAgent, AgentOffTheMeshIsNamedOnceAndStandsStill) {
    NavStage stage;
    auto& agent = stage.Agent("lost soldier", {60, 0, 60});
    stage.Frames(2);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
    EXPECT_FALSE(agent.SetDestination({1, 0, 0}));
    stage.Frames(30);
    EXPECT_EQ(agent.GetTransform().Position(), (Vector3{60, 0, 60}));
    EXPECT_EQ(
        stage.Warnings(
            "NavMeshAgent on 'lost soldier' stands still: it is off the navigation mesh at (60, 0, 60)"),
        1);
    // Brought back by game code, it joins the mesh.
    agent.GetTransform().SetPosition({1, 0, 1});
    // No frame runs between SetPosition and this call, so the call itself has to notice the new
    // position and put the agent on the mesh.
    EXPECT_TRUE(agent.SetDestination({4, 0, 1}));
    EXPECT_TRUE(stage.RunUntil([&] { return !agent.HasPath(); }, 5.0f));
}

// Built on a bare World, since the point is to have the navigation system but no surface. The
// reason logged differs from that of an agent standing off an existing mesh.
TEST(NavMeshAgent, WithoutASurfaceInTheWorldItStandsStill) {
    World world;
    world.AddSystem(std::make_unique<NavigationSystem>());
    GameObject& soldier = world.CreateObject("soldier");
    auto& agent = soldier.AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.SetDestination({3, 0, 0}));
    for (int i = 0; i < 10; ++i)
        world.Frame(Frame);
    EXPECT_EQ(soldier.GetTransform().Position(), Vector3{});
    int said = 0;
    // Each comparison adds 0 or 1, so this counts exact matches. Ten frames and one refused
    // request together must still give a single line.
    for (const auto& line : world.Log().Lines())
        said += line.text ==
                "NavMeshAgent on 'soldier' stands still: there is no navigation surface in the world";
    EXPECT_EQ(said, 1);
}

// Here the surface is present and the system is not. The agent and the surface each log their own
// line, and both SetDestination and Warp report failure by returning false.
TEST(NavMeshAgent, WithoutANavigationSystemItStandsStillAndSaysSo) {
    World world;
    GameObject& soldier = world.CreateObject("soldier");
    auto& agent = soldier.AddComponent<NavMeshAgent>();
    GameObject& level = world.CreateObject("level");
    level.AddComponent<NavMeshSurface>();
    EXPECT_FALSE(agent.SetDestination({3, 0, 0}));
    EXPECT_FALSE(agent.Warp({3, 0, 0}));
    world.Frame(Frame);
    EXPECT_EQ(soldier.GetTransform().Position(), Vector3{});
    EXPECT_TRUE(
        world.Log().Contains("NavMeshAgent on 'soldier' stands still: the world has no navigation system"));
    EXPECT_TRUE(
        world.Log().Contains("NavMeshSurface on 'level' has no effect: the world has no navigation system"));
}

// Warp takes effect within the call: the new position is read before another frame runs, with the
// height of 0.8 brought down to the mesh.
TEST(NavMeshAgent, WarpJumpsToTheSnappedPointAndDropsThePath) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {0, 0, 0});
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    stage.Frames(20);
    ASSERT_TRUE(agent.Warp({-5, 0.8f, 5}));
    const Vector3 p = agent.GetTransform().Position();
    EXPECT_NEAR(p.x, -5.0f, 0.01f);
    EXPECT_NEAR(p.y, 0.0f, 0.15f);
    EXPECT_NEAR(p.z, 5.0f, 0.01f);
    EXPECT_FALSE(agent.HasPath());
    // The agent was walking when it was warped. The tight bound after 30 frames shows that neither
    // its old speed nor its old path carries it on.
    stage.Frames(30);
    EXPECT_LT(Flat(agent.GetTransform().Position(), {-5, 0, 5}), 0.01f);

    // A warp that fails must leave the agent where it stands.
    EXPECT_FALSE(agent.Warp({100, 0, 0}));
    EXPECT_EQ(
        stage.Warnings("NavMeshAgent on 'soldier' did not warp: (100, 0, 0) is off the navigation mesh"), 1);
    EXPECT_LT(Flat(agent.GetTransform().Position(), {-5, 0, 5}), 0.01f);
}

// Unlike Warp, setting the transform directly keeps the path: the agent takes up the new place and
// walks to the same destination from there.
TEST(NavMeshAgent, MovedByGameCodeItGoesOnFromThere) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {0, 0, 0});
    ASSERT_TRUE(agent.SetDestination({0, 0, 10}));
    stage.Frames(20);
    agent.GetTransform().SetPosition({6, 0, 2});
    stage.Frames(1);
    // The allowance is for the one frame of walking since the move. A crowd that put the agent
    // back on its old track would leave it about 6 units away.
    EXPECT_LT(Flat(agent.GetTransform().Position(), {6, 0, 2}), 0.2f);
    EXPECT_TRUE(agent.HasPath());
    ASSERT_TRUE(stage.RunUntil([&] { return !agent.HasPath(); }, 10.0f));
    EXPECT_LT(Flat(agent.GetTransform().Position(), {0, 0, 10}), 0.1f);
}

// SetStopped only suspends the walk. The path and its remaining distance survive, so clearing the
// flag is enough to go on, with no new SetDestination.
TEST(NavMeshAgent, StoppedItBrakesAndHoldsItsPathThenGoesOn) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {-10, 0, 0});
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    stage.Frames(90);
    agent.SetStopped(true);
    EXPECT_TRUE(agent.IsStopped());
    stage.Frames(60);
    // Taken after 60 frames of braking, so the exact comparison below tests for drift and not for
    // the slowing down.
    const Vector3 held = agent.GetTransform().Position();
    stage.Frames(60);
    EXPECT_EQ(agent.GetTransform().Position(), held);
    EXPECT_LT(agent.Velocity().Magnitude(), 0.001f);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_GT(agent.RemainingDistance(), 5.0f);
    agent.SetStopped(false);
    ASSERT_TRUE(stage.RunUntil([&] { return !agent.HasPath(); }, 15.0f));
    EXPECT_LT(Flat(agent.GetTransform().Position(), {10, 0, 0}), 0.1f);
}

// Unlike SetStopped, this gives the path up for good, and the distance falls to 0 at once. The
// agent then brakes to rest well short of its destination.
TEST(NavMeshAgent, ResetPathStopsTheWalk) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {-10, 0, 0});
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    stage.Frames(60);
    agent.ResetPath();
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    stage.Frames(120);
    EXPECT_LT(agent.GetTransform().Position().x, 0.0f);
    EXPECT_LT(agent.Velocity().Magnitude(), 0.001f);
}

// The angular speed is in degrees per second. The very high acceleration gives the agent its
// direction of motion almost at once, so only the turning takes time.
TEST(NavMeshAgent, TurnsTowardsItsMotionAtItsAngularSpeed) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {0, 0, 0});
    agent.angularSpeed = 90.0f;
    agent.acceleration = 1000.0f;
    // Facing +Z, sent along +X: a quarter turn takes a second.
    ASSERT_TRUE(agent.SetDestination({15, 0, 0}));
    // Half a second at 90 degrees per second leaves 45 of the 90 degrees to go. The 40 frames
    // after it are more than the other half needs.
    stage.Frames(30);
    const float half = Vector3::Angle(agent.GetTransform().Forward(), Vector3::Right());
    EXPECT_NEAR(half, 45.0f, 4.0f);
    stage.Frames(40);
    EXPECT_LT(Vector3::Angle(agent.GetTransform().Forward(), Vector3::Right()), 1.0f);
}

TEST(NavMeshAgent, AKinematicBodyFollowsTheTransform) {
    NavStage stage;
    GameObject& soldier = stage.Object("soldier", {0, 0, 0});
    auto& body = soldier.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    auto& agent = soldier.AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent.SetDestination({0, 0, 8}));
    stage.Frames(60);
    const Vector3 moved = soldier.GetTransform().Position();
    EXPECT_GT(moved.z, 1.0f);
    stage.Frames(1); // the next physics step takes the body there
    // Brings body and transform in line before the body's position is read. The 0.2 below leaves
    // room for the crowd's move of this frame, which comes after the physics step.
    stage.physics.SyncTransforms();
    EXPECT_LT((body.Position() - soldier.GetTransform().Position()).Magnitude(), 0.2f);
}

// The object's height is the mesh's height plus the offset, 0 + 1 = 1. An agent that ignored the
// offset would be pulled down to about 0.
TEST(NavMeshAgent, BaseOffsetLiftsTheObjectAboveTheMesh) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {0, 1, 0});
    agent.baseOffset = 1.0f;
    ASSERT_TRUE(agent.SetDestination({5, 1, 0}));
    stage.Frames(30);
    EXPECT_NEAR(agent.GetTransform().Position().y, 1.0f, 0.15f);
}

// The destination is still accepted; the bad speed counts as no movement at all. It is read in
// every frame, yet named only once.
TEST(NavMeshAgent, NegativeSpeedIsRefusedByName) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {0, 0, 0});
    agent.speed = -2.0f;
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    stage.Frames(30);
    EXPECT_EQ(stage.Warnings("NavMeshAgent on 'soldier' speed = -2 refused: it must be 0 or more"), 1);
    EXPECT_TRUE(Finite(agent.GetTransform().Position()));
    EXPECT_LT(Flat(agent.GetTransform().Position(), {0, 0, 0}), 0.01f);
}

// Disabling takes the agent out of the crowd at once, before another frame runs, and a disabled
// agent refuses new destinations.
TEST(NavMeshAgent, ADisabledAgentLeavesTheCrowd) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {0, 0, 0});
    agent.SetDestination({5, 0, 0});
    stage.Frames(5);
    EXPECT_EQ(stage.surface.AgentCount(), 1);
    agent.SetEnabled(false);
    EXPECT_EQ(stage.surface.AgentCount(), 0);
    EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
    const Vector3 at = agent.GetTransform().Position();
    stage.Frames(30);
    EXPECT_EQ(agent.GetTransform().Position(), at);
}

TEST(NavMeshAgent, AChasedTargetThatKeepsMovingIsReached) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {-10, 0, -10});
    agent.speed = 5.0f;
    agent.stoppingDistance = 2.0f;
    // The target runs along a line at 2 u/s; the destination is set every physics step.
    Vector3 target{5, 0, -10};
    bool reached = false;
    for (int frame = 0; frame < 600 && !reached; ++frame) {
        target.z = -10.0f + 2.0f * static_cast<float>(frame) * Frame;
        // A new destination goes in before every frame. If each one made the agent start over, it
        // would never get up to speed or close in on the target.
        agent.SetDestination(target);
        stage.Frames(1);
        // The agent is meant to halt 2 units short, so reaching the target means coming within
        // that distance plus a little slack.
        reached = Flat(agent.GetTransform().Position(), target) <= 2.2f;
    }
    EXPECT_TRUE(reached);
}

} // namespace
} // namespace engine::nav_test

namespace engine::nav_test {
namespace {

// Without avoidance they do not steer, but the crowd still pushes them apart as they meet.
TEST(NavMeshAgent, AgentsWalkingHeadOnGetPastEachOther) {
    // The lanes lie only 0.1 apart, so the two are bound to meet. With radii of 0.5, say, they
    // must keep 0.8 apart when avoiding and 0.5 when only pushed, so some overlap is accepted.
    for (const bool avoid : {true, false}) {
        NavStage stage;
        auto& a = stage.Agent("north soldier", {0, 0, 8});
        auto& b = stage.Agent("south soldier", {0.1f, 0, -8});
        a.obstacleAvoidance = b.obstacleAvoidance = avoid;
        ASSERT_TRUE(a.SetDestination({0, 0, -8}));
        ASSERT_TRUE(b.SetDestination({0.1f, 0, 8}));
        float closest = 100.0f;
        // Runs until both have arrived. If the cap ends it first, the HasPath checks below fail.
        for (int i = 0; i < 600 && (a.HasPath() || b.HasPath()); ++i) {
            stage.Frames(1);
            closest = std::min(closest, Flat(a.GetTransform().Position(), b.GetTransform().Position()));
        }
        EXPECT_FALSE(a.HasPath());
        EXPECT_FALSE(b.HasPath());
        EXPECT_GT(closest, (a.radius + b.radius) * (avoid ? 0.8f : 0.5f)) << "avoiding " << avoid;
    }
}

// One standing with nowhere to go plans no way round the other; the walker steers round it,
// and once it has passed the standing one stays where it was left.
TEST(NavMeshAgent, AWalkerGetsPastOneStandingInItsWay) {
    NavStage stage;
    auto& standing = stage.Agent("guard", {0, 0, 0});
    auto& walker = stage.Agent("runner", {0.1f, 0, -8});
    ASSERT_TRUE(walker.SetDestination({0.1f, 0, 8}));
    float closest = 100.0f;
    for (int i = 0; i < 600 && walker.HasPath(); ++i) {
        stage.Frames(1);
        closest =
            std::min(closest, Flat(standing.GetTransform().Position(), walker.GetTransform().Position()));
    }
    EXPECT_FALSE(walker.HasPath());
    EXPECT_LT(Flat(walker.GetTransform().Position(), {0.1f, 0, 8}), 0.1f);
    EXPECT_GT(closest, (standing.radius + walker.radius) * 0.8f);
    // The standing agent may be nudged as the other passes, but not carried along.
    EXPECT_LT(Flat(standing.GetTransform().Position(), {0, 0, 0}), 1.0f);
    // Lets any nudge die down first, so that the exact comparison afterwards finds an agent truly
    // at rest.
    stage.Frames(30);
    const Vector3 left = standing.GetTransform().Position();
    stage.Frames(60);
    EXPECT_EQ(standing.GetTransform().Position(), left);
    EXPECT_EQ(standing.Velocity(), Vector3{});
}

// The mesh is replaced in the middle of a walk. The agent must keep its destination and be counted
// once in the crowd, neither lost nor added twice.
TEST(NavMeshAgent, ARebuiltMeshTakesTheWalkingAgentsAcross) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {-10, 0, 0});
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    stage.Frames(60);
    ASSERT_TRUE(stage.surface.BuildNavMesh());
    EXPECT_TRUE(agent.HasPath());
    ASSERT_TRUE(stage.RunUntil([&] { return !agent.HasPath(); }, 10.0f));
    EXPECT_LT(Flat(agent.GetTransform().Position(), {10, 0, 0}), 0.1f);
    EXPECT_EQ(stage.surface.AgentCount(), 1);
}

} // namespace
} // namespace engine::nav_test

namespace engine::nav_test {
namespace {

TEST(NavMeshAgent, ADestinationNudgedOnTheWayKeepsThePathAndTellsTheNewDistance) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {-10, 0, 0});
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    stage.Frames(30);
    const float before = agent.RemainingDistance();
    ASSERT_TRUE(agent.SetDestination({8.6f, 0, 0})); // slid, not searched again
    EXPECT_FALSE(agent.PathPending());
    // No frame has run since the first reading, so the agent has not moved and the difference is
    // the shift of the target alone, 8.6 - 8 = 0.6.
    EXPECT_NEAR(agent.RemainingDistance(), before + 0.6f, 0.05f);
    ASSERT_TRUE(stage.RunUntil([&] { return !agent.HasPath(); }, 10.0f));
    EXPECT_LT(Flat(agent.GetTransform().Position(), {8.6f, 0, 0}), 0.1f);
}

} // namespace
} // namespace engine::nav_test

namespace engine::nav_test {
namespace {

// The agent knows only the next few corners of its path. While the end lies beyond them the
// distance stays Infinity, although the path is no longer pending.
TEST(NavMeshAgent, RemainingDistanceIsUnknownWhileTheEndIsBeyondTheNextCorners) {
    NavStage stage;
    // A slalom: walls from alternate sides, so the path turns at every one.
    for (int i = 0; i < 3; ++i) {
        // The walls stand at x = -8, 0 and 8. Being 30 long and centred at z = -5, 5 and -5, they
        // leave their gaps beyond z = 10, -10 and 10, so the path has to cross over each time.
        const float x = -8.0f + static_cast<float>(i) * 8.0f;
        const float z = i % 2 == 0 ? -5.0f : 5.0f;
        stage.Box("wall " + std::to_string(i), {x, 1, z}, {1, 2, 30});
    }
    auto& agent = stage.Agent("soldier", {-17, 0, 0});
    ASSERT_TRUE(agent.SetDestination({17, 0, 0}));
    stage.Frames(1);
    ASSERT_FALSE(agent.PathPending());
    EXPECT_EQ(agent.RemainingDistance(), NavMeshAgent::Infinity);
    // The distance must turn finite on the way, while the path is still held, and not only on
    // arrival.
    ASSERT_TRUE(stage.RunUntil([&] { return std::isfinite(agent.RemainingDistance()); }, 40.0f));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_GT(agent.RemainingDistance(), 0.0f);
    ASSERT_TRUE(stage.RunUntil([&] { return !agent.HasPath(); }, 60.0f));
    EXPECT_LT(Flat(agent.GetTransform().Position(), {17, 0, 0}), 0.1f);
}

} // namespace
} // namespace engine::nav_test

namespace engine::nav_test {
namespace {

// A dynamic body on the agent's object settles and slides under physics a little every step;
// the agent keeps driving and its path is not searched again each frame.
TEST(NavMeshAgent, ADynamicBodyOnTheObjectDoesNotThrowTheAgentOff) {
    NavStage stage;
    GameObject& soldier = stage.Object("soldier", {-5, 0, 0});
    auto& box = soldier.AddComponent<BoxCollider>();
    // A box 2 high centred at 1 has its underside at the object's origin, so it rests on the
    // ground where the agent's feet are.
    box.SetCenter({0, 1, 0});
    box.SetSize({1, 2, 1});
    soldier.AddComponent<Rigidbody>().SetFreezeRotation(true);
    auto& agent = soldier.AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    int pendingFrames = 0;
    const bool arrived = stage.RunUntil(
        [&] {
            // Adds 1 for each check that finds the path pending. Taking the body's small shifts
            // for moves by game code would start a new search and show up here.
            pendingFrames += agent.PathPending();
            return !agent.HasPath();
        },
        8.0f);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(pendingFrames, 0);
    EXPECT_LT(Flat(soldier.GetTransform().Position(), {5, 0, 0}), 0.1f);
    EXPECT_NEAR(soldier.GetTransform().Position().y, 0.0f, 0.15f);
}

} // namespace
} // namespace engine::nav_test

namespace engine::nav_test {
namespace {

// A chased player is often a little off the mesh: against a wall, or standing on a crate.
struct NearTargetCase {
    const char* name;
    Vector3 target;
};

// Both targets lie where the mesh does not reach from the ground, yet SetDestination must accept
// them, unlike one that is far off.
class NavMeshAgentNearTargets : public testing::TestWithParam<NearTargetCase> {};

// The agent walks as near as the mesh lets it: beside the crate (whose top is an island of
// its own), up to the wall.
TEST_P(NavMeshAgentNearTargets, AreReachedAsNearAsTheMeshGoes) {
    NavStage stage;
    // The crate's top is at 0.75 + 0.75 = 1.5, the height of the first target. The wall's near
    // face is at x = -5.5, so the second target is 0.1 from it, closer than the agent's centre can
    // come.
    stage.Box("crate", {6, 0.75f, 0}, {3, 1.5f, 3});
    stage.Box("wall", {-6, 1, 0}, {1, 2, 10});
    auto& agent = stage.Agent("soldier", {0, 0, 6});
    ASSERT_TRUE(agent.SetDestination(GetParam().target));
    ASSERT_TRUE(stage.RunUntil([&] { return !agent.HasPath(); }, 10.0f));
    // From the crate's middle it is 1.5 to its side, then the agent's radius, then 0.3 of slack.
    // The height check below shows that it stayed on the ground.
    EXPECT_LT(Flat(agent.GetTransform().Position(), GetParam().target), 1.5f + agent.radius + 0.3f);
    EXPECT_NEAR(agent.GetTransform().Position().y, 0.0f, 0.15f);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavMeshAgentNearTargets,
                         testing::Values(NearTargetCase{"on_a_crate", {6, 1.5f, 0}},
                                         NearTargetCase{"against_a_wall", {-5.4f, 0, 0}}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace engine::nav_test
