/*
 * Checks when a Ref stops pointing at its object and what happens when code goes through one that
 * is absent. Tests that need a world build their own Stage, spawn probes into it, run frames, and
 * then read the refs, the journal lines or the world's log. The last two throw from a probe's
 * action to show how far a failing callback reaches.
 */
#include "tests/engine/core/Stage.h"

#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

using testkit::Probe;
using testkit::Stage;

TEST(RefTest, ReadsAsAbsentOnceItsObjectIsFreed) {
    Stage s;
    Ref<GameObject> never;
    EXPECT_FALSE(never);
    EXPECT_TRUE(never == nullptr);

    Probe& a = s.Spawn("A");
    Ref<GameObject> object(a.Owner());
    Ref<Component> asComponent = Ref<Probe>(a);
    EXPECT_TRUE(asComponent == Ref<Probe>(a));
    EXPECT_EQ(&object.Required(), &a.Owner());
    s.world.Destroy(&a.Owner());
    // The frame completes the destruction. The reference `a` dangles afterwards, so only the refs
    // are read from here on.
    s.Frames(1);
    EXPECT_FALSE(object);
    EXPECT_FALSE(asComponent);
    EXPECT_EQ(object.Get(), nullptr);
}

TEST(RefTest, GoingThroughAnAbsentRefThrowsAMissingReferenceNamingTheType) {
    Ref<GameObject> never;
    try {
        never->SetName("x");
        FAIL() << "no error";
    } catch (const MissingReferenceError& e) {
        EXPECT_NE(std::string(e.what()).find("engine::GameObject"), std::string::npos) << e.what();
    }
}

// A failure in one callback is logged with the hook, type and object, and ends only that
// callback: the other components go on, and the failing one runs again next frame.
TEST(RefTest, AFailingCallbackEndsOnlyThatCallback) {
    Stage s;
    s.journal.Mute({"Awake", "OnEnable", "Start", "LateUpdate"});
    Ref<GameObject> missing;
    Probe& a = s.Spawn("A");
    a.onUpdate = [&missing](Probe& p) {
        missing->SetActive(false);
        p.Note("unreachable");
    };
    s.Spawn("B");
    s.Frames(2);
    // Probe journals a hook before running its action, so "A:Update" appears in both frames
    // although the action throws at its first statement.
    EXPECT_EQ(s.journal.lines,
              (std::vector<std::string>{"#1", "A:Update", "B:Update", "#2", "A:Update", "B:Update"}));
    ASSERT_EQ(s.world.Log().Lines().size(), 2u);
    const LogLine& line = s.world.Log().Lines()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_NE(line.text.find("Update of Probe on 'A' stopped: a reference to"), std::string::npos)
        << line.text;
}

TEST(RefTest, AFailingStartStillCountsAsStarted) {
    Stage s;
    s.journal.Mute({"Awake", "OnEnable", "LateUpdate"});
    s.Spawn("A").onStart = [](Probe&) {
        throw std::runtime_error("boom");
    };
    s.Frames(2);
    // The failed Start is not repeated in frame 2, and it does not hold back Update in frame 1.
    EXPECT_EQ(s.journal.lines, (std::vector<std::string>{"#1", "A:Start", "A:Update", "#2", "A:Update"}));
    EXPECT_TRUE(s.world.Log().Contains("Start of Probe on 'A' stopped: boom"));
}

} // namespace
} // namespace engine
