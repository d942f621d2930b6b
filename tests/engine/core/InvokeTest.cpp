/*
 * Tests named calls that components schedule with Invoke and InvokeRepeating. Due calls fire in
 * one pass per frame, after Update and before LateUpdate, and delays are measured in game time, so
 * the time scale stretches or stops them. The tests record the frame numbers on which calls fire,
 * then cover cancelling, disabling, destruction and failure. Names belong to a component, so two
 * components can use the same one independently.
 */
#include "tests/engine/core/Stage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

using testkit::Cue;
using testkit::Probe;
using testkit::Stage;
using Frames = std::vector<std::int64_t>;

// Asks for `call` from the named place on frame 2 and records the frames it fired on.
struct WhereCase {
    const char* name;
    // Stores the action in one of the probe's hooks, which decides the place in the frame where
    // Invoke is called.
    void (*ask)(Probe& probe, Probe::Action action);
    std::int64_t firesOn;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// by name.
void PrintTo(const WhereCase& c, std::ostream* os) {
    *os << c.name;
}

class InvokeFromTest : public ::testing::TestWithParam<WhereCase> {};

TEST_P(InvokeFromTest, DelayZeroFiresInTheNextCallPass) {
    const WhereCase& c = GetParam();
    Stage s;
    Frames fired;
    Probe::Action request = [&fired](Probe& p) {
        if (p.Time().frameCount == 2)
            p.Invoke(
                "call", [&fired, &p] { fired.push_back(p.Time().frameCount); }, 0.0f);
    };
    // Runs frame 1 before the probe exists, so its Start falls on frame 2 like the other hooks.
    // The frame check in `request` then keeps hooks that run every frame from asking again.
    s.Frames(1);
    c.ask(s.Spawn("A"), request);
    s.Frames(3);
    // LateUpdate comes after frame 2's call pass, so its request waits until frame 3; the other
    // three places come before the pass and fire on frame 2.
    EXPECT_EQ(fired, Frames{c.firesOn});
}

INSTANTIATE_TEST_SUITE_P(
    Places, InvokeFromTest,
    ::testing::Values(
        WhereCase{"FromStart", [](Probe& p, Probe::Action a) { p.onStart = std::move(a); }, 2},
        WhereCase{"FromFixedUpdate", [](Probe& p, Probe::Action a) { p.onFixedUpdate = std::move(a); }, 2},
        WhereCase{"FromUpdate", [](Probe& p, Probe::Action a) { p.onUpdate = std::move(a); }, 2},
        WhereCase{"FromLateUpdate", [](Probe& p, Probe::Action a) { p.onLateUpdate = std::move(a); }, 3}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(InvokeTest, DelayRunsOnGameTime) {
    Stage s;
    Probe& a = s.Spawn("A");
    Frames fired;
    a.Invoke(
        "call", [&] { fired.push_back(s.world.Time().frameCount); }, 0.05f);
    s.Frames(5);
    EXPECT_EQ(fired, Frames{3});

    s.world.SetTimeScale(0.5f);
    a.Invoke(
        "call", [&] { fired.push_back(s.world.Time().frameCount); }, 0.05f);
    s.Frames(8);
    // At half speed the same delay takes six frames instead of three: asked for after frame 5, it
    // fires on frame 11.
    EXPECT_EQ(fired, (Frames{3, 11}));

    s.world.SetTimeScale(0.0f);
    a.Invoke(
        "call", [&] { fired.push_back(s.world.Time().frameCount); }, 0.0f);
    s.Frames(1); // delay 0 is due at once, even with time standing still
    a.Invoke(
        "call", [&] { fired.push_back(s.world.Time().frameCount); }, 0.01f);
    s.Frames(10);
    // Thirteen frames have run before the zero-delay call, so it fires on frame 14. The 0.01 call
    // never comes due because game time does not advance.
    EXPECT_EQ(fired, (Frames{3, 11, 14}));
}

TEST(InvokeTest, RepeatingFiresAtOnceThenEveryPeriodOfGameTime) {
    Stage s;
    Frames fired;
    s.Spawn("A").onStart = [&](Probe& p) {
        p.InvokeRepeating(
            "beat", [&] { fired.push_back(s.world.Time().frameCount); }, 0.0f, 1.0f);
    };
    s.Frames(32, 0.1f);
    // The first call fires at game time 0.1. With a period of 1.0 and frames of 0.1, each further
    // one comes ten frames later.
    EXPECT_EQ(fired, (Frames{1, 11, 21, 31}));
    EXPECT_TRUE(s.ProbeOn("A").IsInvoking("beat"));
}

TEST(InvokeTest, CancelAllCancelsEveryCallOfThatComponentOnly) {
    Stage s;
    Probe& a = s.Spawn("A");
    Probe& b = s.Spawn("B");
    int aCalls = 0, bCalls = 0;
    a.Invoke(
        "one", [&] { ++aCalls; }, 0.1f);
    a.InvokeRepeating(
        "two", [&] { ++aCalls; }, 0.1f, 0.1f);
    b.Invoke(
        "one", [&] { ++bCalls; }, 0.1f);
    a.CancelInvoke();
    EXPECT_FALSE(a.IsInvoking("one"));
    EXPECT_FALSE(a.IsInvoking("two"));
    EXPECT_TRUE(b.IsInvoking("one"));
    s.Frames(3, 0.1f);
    EXPECT_EQ(aCalls, 0);
    EXPECT_EQ(bCalls, 1);
    EXPECT_FALSE(b.IsInvoking("one")); // a single call is over once it has fired
}

TEST(InvokeTest, CancelByNameLeavesTheOthers) {
    Stage s;
    Probe& a = s.Spawn("A");
    std::vector<std::string> fired;
    a.Invoke(
        "keep", [&] { fired.push_back("keep"); }, 0.0f);
    a.Invoke(
        "drop", [&] { fired.push_back("drop"); }, 0.0f);
    a.CancelInvoke("drop");
    s.Frames(1);
    EXPECT_EQ(fired, std::vector<std::string>{"keep"});
}

TEST(InvokeTest, CallsSurviveDisablingAndDeactivation) {
    Stage s;
    Probe& a = s.Spawn("A");
    Probe& b = s.Spawn("B");
    int calls = 0;
    a.Invoke(
        "x", [&] { ++calls; }, 0.05f);
    b.InvokeRepeating(
        "y", [&] { ++calls; }, 0.0f, 0.1f);
    a.SetEnabled(false);
    b.Owner().SetActive(false);
    s.Frames(2, 0.1f);
    // The single call is due at 0.05 and fires on frame 1; the repeating one fires on frames 1 and
    // 2, which makes three.
    EXPECT_EQ(calls, 3);
}

TEST(InvokeTest, CallsOfADestroyedComponentNeverFire) {
    Stage s;
    Probe& a = s.Spawn("A");
    Probe& b = s.Spawn("B");
    int calls = 0;
    a.Invoke(
        "x", [&] { ++calls; }, 0.15f); // due after the frame the object goes in
    b.InvokeRepeating(
        "y", [&] { ++calls; }, 0.0f, 0.1f);
    s.world.Destroy(&a.Owner());
    s.world.Destroy(&b); // a removed component stops at once
    s.Frames(3, 0.1f);
    // b's call was due on the first frame and is dropped because its component has already
    // stopped. a's would come due on frame 2, after its object has gone at the end of frame 1.
    // Neither is logged as an error.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(s.world.Log().Lines().size(), 0u);
}

// A call that asks for another with delay 0 from inside the call pass gets it next frame.
TEST(InvokeTest, CallAskedForDuringTheCallPassWaitsForTheNextFrame) {
    Stage s;
    Probe& a = s.Spawn("A");
    Frames fired;
    a.Invoke(
        "first",
        [&] {
            fired.push_back(s.world.Time().frameCount);
            a.Invoke(
                "second", [&] { fired.push_back(s.world.Time().frameCount); }, 0.0f);
        },
        0.0f);
    s.Frames(3);
    // If the pass also picked up calls added while it runs, both would fire on frame 1, and a call
    // that keeps asking for itself with delay 0 would never let the pass end.
    EXPECT_EQ(fired, (Frames{1, 2}));
}

TEST(InvokeTest, AFailingCallIsLoggedAndOthersStillFire) {
    Stage s;
    Probe& a = s.Spawn("A");
    int repeats = 0, others = 0;
    Ref<GameObject> gone;
    a.InvokeRepeating(
        "bad",
        [&] {
            ++repeats;
            // `gone` refers to nothing, so using it makes the call fail. The counter is raised
            // first, so it counts the attempts: one on each of the three frames.
            gone->SetActive(true);
        },
        0.0f, 0.1f);
    a.Invoke(
        "good", [&] { ++others; }, 0.0f);
    s.Frames(3, 0.1f);
    EXPECT_EQ(others, 1);
    EXPECT_EQ(repeats, 3); // the failure ends that call, not the repetition
    EXPECT_TRUE(s.world.Log().Contains("delayed call of Probe on 'A' stopped"));
}

} // namespace
} // namespace engine
