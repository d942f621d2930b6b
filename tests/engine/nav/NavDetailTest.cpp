#include "NavStage.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

// Agents far from the player take the crowd's cheaper update; near ones the full one.
namespace engine::nav_test {
namespace {

GameObject& Tagged(NavStage& stage, const std::string& name, const std::string& tag, Vector3 at) {
    GameObject& object = stage.world.CreateObject(name);
    object.SetTag(tag);
    object.GetTransform().SetPosition(at);
    return object;
}

bool HasFocus(const NavStage& stage, Vector3 at) {
    const auto& focus = stage.navigation.Focus();
    return std::find(focus.begin(), focus.end(), at) != focus.end();
}

TEST(NavigationFocus, IsWhereTheActivePlayersAndTheMainCameraAre) {
    NavStage stage;
    Tagged(stage, "truck", "Player", {1, 0, 1});
    GameObject& robot = Tagged(stage, "robot", "Player", {2, 0, 2});
    robot.SetActive(false);
    Tagged(stage, "camera", "MainCamera", {3, 10, 3});
    Tagged(stage, "crate", "Untagged", {4, 0, 4});
    stage.Frames(1);
    EXPECT_EQ(stage.navigation.Focus().size(), 2u);
    EXPECT_TRUE(HasFocus(stage, {1, 0, 1}));
    EXPECT_TRUE(HasFocus(stage, {3, 10, 3}));

    // The truck turns into the robot: the focus follows at the next update.
    stage.world.Find("truck")->SetActive(false);
    robot.SetActive(true);
    robot.GetTransform().SetPosition({5, 0, 5});
    stage.Frames(1);
    EXPECT_EQ(stage.navigation.Focus().size(), 2u);
    EXPECT_TRUE(HasFocus(stage, {5, 0, 5}));
    EXPECT_FALSE(HasFocus(stage, {1, 0, 1}));

    // A player added is found by the next walk of the scene, a few roots a frame.
    Tagged(stage, "second player", "Player", {6, 0, 6});
    stage.Frames(2);
    EXPECT_TRUE(HasFocus(stage, {6, 0, 6}));
    EXPECT_EQ(stage.navigation.Focus().size(), 3u);
}

// In a big scene whose hierarchy keeps changing the scene is walked a slice a frame, never
// whole in one frame; the players already known stay the focus meanwhile.
TEST(NavigationFocus, ABigSceneIsWalkedASliceAFrame) {
    NavStage stage;
    Tagged(stage, "player", "Player", {1, 0, 1});
    for (int i = 0; i < 3000; ++i)
        stage.world.CreateObject("crate");
    stage.Frames(1);
    Tagged(stage, "second player", "Player", {6, 0, 6});
    int frames = 0;
    while (!HasFocus(stage, {6, 0, 6}) && frames < 10) {
        stage.Frames(1);
        ++frames;
        EXPECT_TRUE(HasFocus(stage, {1, 0, 1}));
    }
    EXPECT_GE(frames, 3); // about a thousand objects a frame
    EXPECT_LE(frames, 4);
}

TEST(NavDetail, AFarAgentGetsTheCheapUpdateANearOneTheFull) {
    NavStage stage;
    stage.surface.detailDistance = 10.0f;
    GameObject& player = Tagged(stage, "player", "Player", {-15, 0, -15});
    auto& near = stage.Agent("near soldier", {-10, 0, -12});
    auto& far = stage.Agent("far soldier", {15, 0, 15});
    stage.Frames(2);
    EXPECT_FALSE(near.IsFar());
    EXPECT_TRUE(far.IsFar());

    // Between the distance and a margin beyond it each keeps what it was.
    near.Warp({-2, 0, -15});   // 13 away: stays near
    far.Warp({-15, 0, -2.5f}); // 12.5 away: stays far
    stage.Frames(1);
    EXPECT_FALSE(near.IsFar());
    EXPECT_TRUE(far.IsFar());
    far.Warp({-15, 0, -6}); // 9 away
    near.Warp({0, 0, -15}); // 15 away
    stage.Frames(1);
    EXPECT_FALSE(far.IsFar());
    EXPECT_TRUE(near.IsFar());

    // Nothing to be near to, or no detail distance: every agent gets the full update.
    player.SetActive(false);
    stage.Frames(1);
    EXPECT_FALSE(near.IsFar());
    player.SetActive(true);
    stage.Frames(1);
    EXPECT_TRUE(near.IsFar());
    stage.surface.detailDistance = 0.0f;
    stage.Frames(1);
    EXPECT_FALSE(near.IsFar());
}

TEST(NavDetail, ARefusedDetailDistanceIsNamedOnceAndEveryAgentGetsTheFullUpdate) {
    for (const float bad : {-1.0f, std::nanf("")}) {
        NavStage stage;
        stage.surface.detailDistance = bad;
        Tagged(stage, "player", "Player", {-15, 0, -15});
        auto& far = stage.Agent("far soldier", {15, 0, 15});
        stage.Frames(3);
        EXPECT_FALSE(far.IsFar());
        EXPECT_EQ(stage.Warnings("NavMeshSurface on 'level': detailDistance = "), 1) << bad;
        EXPECT_EQ(stage.Warnings("refused: it must be 0 or more"), 1) << bad;
    }
}

// Two soldiers walking head-on past each other, and a third walking far away.
struct Crossing : NavStage {
    NavMeshAgent& a = Agent("north soldier", {-12, 0, -4});
    NavMeshAgent& b = Agent("south soldier", {-11.9f, 0, -16});
    NavMeshAgent& c = Agent("far soldier", {15, 0, 15});

    explicit Crossing(bool player) {
        surface.detailDistance = 10.0f;
        if (player) {
            GameObject& focus = world.CreateObject("player");
            focus.SetTag("Player");
            focus.GetTransform().SetPosition({-15, 0, -10});
        }
        a.SetDestination({-12, 0, -16});
        b.SetDestination({-11.9f, 0, -4});
        c.SetDestination({15, 0, -5});
    }
};

TEST(NavDetail, NearAgentsMoveExactlyAsWithoutFarOnes) {
    Crossing budgeted(true);
    Crossing full(false);
    for (int frame = 0; frame < 400; ++frame) {
        budgeted.Frames(1);
        full.Frames(1);
        ASSERT_FALSE(budgeted.a.IsFar());
        ASSERT_TRUE(budgeted.c.IsFar());
        ASSERT_EQ(budgeted.a.GetTransform().Position(), full.a.GetTransform().Position()) << frame;
        ASSERT_EQ(budgeted.b.GetTransform().Position(), full.b.GetTransform().Position()) << frame;
        ASSERT_EQ(budgeted.a.Velocity(), full.a.Velocity()) << frame;
    }
    EXPECT_FALSE(budgeted.a.HasPath());
    EXPECT_FALSE(budgeted.b.HasPath());
}

// The cheap update walks the way the full one would: round a wall to the same end, a
// frame's step and speed as before, arriving within a few frames of it.
TEST(NavDetail, AFarAgentWalksTheWayANearOneWould) {
    std::vector<Vector3> tracks[2];
    int arrived[2] = {-1, -1};
    for (const bool budget : {false, true}) {
        NavStage stage;
        stage.Box("wall", {5, 1, 5}, {1, 2, 12});
        stage.surface.detailDistance = budget ? 5.0f : 0.0f;
        Tagged(stage, "player", "Player", {-18, 0, -18});
        auto& agent = stage.Agent("soldier", {0, 0, 8});
        agent.speed = 3.0f;
        ASSERT_TRUE(agent.SetDestination({12, 0, 4}));
        for (int frame = 0; frame < 600 && agent.HasPath(); ++frame) {
            stage.Frames(1);
            EXPECT_EQ(agent.IsFar(), budget);
            EXPECT_LE(agent.Velocity().Magnitude(), agent.speed * 1.001f);
            tracks[budget].push_back(agent.GetTransform().Position());
            arrived[budget] = frame;
        }
        EXPECT_FALSE(agent.HasPath());
        EXPECT_LT(Flat(agent.GetTransform().Position(), {12, 0, 4}), 0.1f);
    }
    EXPECT_NEAR(arrived[1], arrived[0], 3);
    const std::size_t n = std::min(tracks[0].size(), tracks[1].size());
    float apart = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
        apart = std::max(apart, Flat(tracks[0][i], tracks[1][i]));
    EXPECT_LT(apart, 0.15f);
}

// Frames of differing lengths: a cheap update covers the time of the frames it stood for, so
// the far agent keeps up with the near one; what is left of the gap is its start, a longer
// step taken at the speed it reached.
TEST(NavDetail, AFarAgentCoversTheTimeOfUnevenFrames) {
    Vector3 ends[2];
    for (const bool budget : {false, true}) {
        NavStage stage;
        stage.surface.detailDistance = budget ? 5.0f : 0.0f;
        Tagged(stage, "player", "Player", {-18, 0, -18});
        auto& agent = stage.Agent("soldier", {-10, 0, 10});
        agent.speed = 3.0f;
        ASSERT_TRUE(agent.SetDestination({15, 0, 10}));
        for (int frame = 0; frame < 400; ++frame) {
            const float dt = frame % 4 == 0 ? 1.0f / 30.0f : 1.0f / 120.0f;
            stage.world.Frame(dt);
            ASSERT_EQ(agent.IsFar(), budget);
            ASSERT_LE(agent.Velocity().Magnitude(), agent.speed * 1.001f);
        }
        ends[budget] = agent.GetTransform().Position();
    }
    EXPECT_LT(Flat(ends[0], ends[1]), 0.08f);
    EXPECT_GT(ends[0].x, 5.0f); // it walked, and is still on its way
}

// Walking in from far and out again: the path is kept (no new search), and the object moves
// by no more than its speed allows in any frame (give or take the a dt^2 by which one crowd
// step over two frames differs from two) and changes its velocity by no more than its
// acceleration allows.
TEST(NavDetail, CrossingTheBorderKeepsThePathWithoutAJolt) {
    NavStage stage;
    stage.surface.detailDistance = 10.0f;
    Tagged(stage, "player", "Player", {-15, 0, 0});
    auto& agent = stage.Agent("soldier", {15, 0, 0});
    agent.speed = 4.0f;
    agent.acceleration = 8.0f;
    int switches = 0;
    for (const Vector3 to : {Vector3{-9, 0, 0.5f}, Vector3{16, 0, -0.5f}}) {
        ASSERT_TRUE(agent.SetDestination(to));
        stage.Frames(1);
        bool far = agent.IsFar();
        std::vector<Vector3> velocities{agent.Velocity()};
        Vector3 last = agent.GetTransform().Position();
        for (int frame = 0; frame < 900 && agent.HasPath(); ++frame) {
            stage.Frames(1);
            ASSERT_FALSE(agent.PathPending()) << frame;
            if (agent.IsFar() != far) {
                far = agent.IsFar();
                ++switches;
            }
            const Vector3 at = agent.GetTransform().Position();
            EXPECT_LE(Flat(at, last), agent.speed * Frame + agent.acceleration * Frame * Frame + 1e-5f)
                << frame;
            last = at;
            velocities.push_back(agent.Velocity());
            // A cheap update stands for up to four frames, so the change is bounded over four.
            if (velocities.size() >= 5) {
                const Vector3 change = velocities.back() - velocities[velocities.size() - 5];
                EXPECT_LE(change.Magnitude(), agent.acceleration * 4.0f * Frame * 1.01f + 1e-4f) << frame;
            }
        }
        EXPECT_FALSE(agent.HasPath());
        EXPECT_LT(Flat(agent.GetTransform().Position(), to), 0.1f);
    }
    EXPECT_EQ(switches, 2); // in, then out
}

} // namespace
} // namespace engine::nav_test
