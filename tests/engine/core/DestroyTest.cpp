/*
 * Pins down when destroyed objects and components stop, get their OnDestroy and disappear. A
 * request only marks its target; the removal comes at the end of a frame, or within UnloadScene
 * itself. The tests drive a Stage frame by frame, watch the targets through Ref, which turns false
 * once the target is gone, and compare the journal's lines to fix the order of hooks.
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
using Lines = std::vector<std::string>;

TEST(DestroyTest, ObjectStaysPresentForTheRestOfTheFrameAndIsAbsentAfter) {
    Stage s;
    Probe& target = s.Spawn("Target");
    Probe& child = s.Spawn("Child", &target.Owner());
    Ref<GameObject> object(target.Owner());
    Ref<Probe> component(target);
    Ref<GameObject> childRef(child.Owner());
    Ref<Probe> childComponent(child);
    bool seenInLateUpdate = false;
    Cue& cue = s.Director();
    cue.onUpdate = [&](Cue& c) {
        // The request is made in Update so that LateUpdate of the same frame can still look at the
        // marked object. The child is never destroyed by name; it goes because its parent does.
        if (c.OnFrame(2))
            c.GetWorld().Destroy(object.Get());
    };
    cue.onLateUpdate = [&](Cue& c) {
        if (c.OnFrame(2))
            seenInLateUpdate = object && component && c.GetWorld().Find("Target") &&
                               object->GetComponent<Probe>() == component.Get() && object->MarkedForDestroy();
    };
    s.Frames(2);
    EXPECT_TRUE(seenInLateUpdate);
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childComponent);
    EXPECT_TRUE(object == nullptr);
    EXPECT_EQ(s.world.Find("Target"), nullptr);
    EXPECT_EQ(s.world.FindAnyByName("Child"), nullptr);
    EXPECT_EQ(s.world.Roots().size(), 1u);
}

TEST(DestroyTest, DestroyingTwiceOrNothingIsHarmless) {
    Stage s;
    Probe& a = s.Spawn("A");
    s.world.Destroy(&a.Owner());
    s.world.Destroy(&a.Owner());
    // The component's object is already marked here, so this request overlaps the two before it.
    // OnDestroy must still run once in total.
    s.world.Destroy(&a);
    s.world.Destroy(nullptr);
    s.Frames(1);
    EXPECT_EQ(s.world.Roots().size(), 0u);
    const auto destroys = std::count(s.journal.lines.begin(), s.journal.lines.end(), "A:OnDestroy");
    EXPECT_EQ(destroys, 1);
}

// A removed component stops at once but its memory lives to the end of the frame.
TEST(DestroyTest, RemovedComponentStopsAtOnceAndGoesAtTheEndOfTheFrame) {
    Stage s;
    s.journal.Mute({"Awake", "OnEnable", "Start", "LateUpdate"});
    Probe& a = s.Spawn("A");
    Ref<Probe> ref(a);
    s.Frames(1);
    s.world.Destroy(&a);
    EXPECT_TRUE(ref);
    EXPECT_FALSE(a.IsActiveAndEnabled());
    s.Frames(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(s.Object("A").Components().size(), 0u);
    // OnDisable comes before "#2" because Destroy disables the component right away, outside any
    // frame. Frame 2 therefore has no A:Update, and OnDestroy follows at its end.
    EXPECT_EQ(s.journal.lines, (Lines{"#1", "A:Update", "A:OnDisable", "#2", "A:OnDestroy", "#3"}));
}

// OnDestroy may destroy more; those go in the same frame.
TEST(DestroyTest, DestructionCascadesWithinTheFrame) {
    Stage s;
    s.journal.Mute({"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable"});
    Probe& a = s.Spawn("A");
    s.Spawn("B");
    a.onDestroy = [&s](Probe& p) {
        p.GetWorld().Destroy(&s.Object("B"));
    };
    s.Frames(1);
    s.world.Destroy(&a.Owner());
    s.Frames(1);
    // B is requested only while A is being destroyed, yet no "#3" stands between the two lines:
    // the end of frame 2 handles requests added during its own work.
    EXPECT_EQ(s.journal.lines, (Lines{"#1", "#2", "A:OnDestroy", "B:OnDestroy"}));
    EXPECT_TRUE(s.world.Roots().empty());
}

TEST(DestroyTest, DelayedDestroyRunsOnGameTime) {
    Stage s;
    Probe& a = s.Spawn("A");
    Probe& b = s.Spawn("B");
    GameObject& bearer = b.Owner();
    Ref<GameObject> object(a.Owner());
    Ref<Probe> component(b);
    s.world.Destroy(&a.Owner(), 0.5f);
    s.world.Destroy(&b, 0.3f);
    s.Frames(2, 0.1f);
    EXPECT_TRUE(component);
    s.world.SetTimeScale(0.0f);
    s.Frames(10, 0.1f);
    EXPECT_TRUE(component); // time stands still
    s.world.SetTimeScale(1.0f);
    // Game time stood at 0.2 through the ten frozen frames. This frame brings it to 0.3, when b is
    // due; the next two reach 0.4 and 0.5, and A goes on the second.
    s.Frames(1, 0.1f);
    EXPECT_FALSE(component);
    EXPECT_TRUE(object);
    s.Frames(1, 0.1f);
    EXPECT_TRUE(object);
    s.Frames(1, 0.1f);
    EXPECT_FALSE(object);
    EXPECT_TRUE(bearer.Components().empty());
}

TEST(DestroyTest, UnloadSceneKeepsPersistentRoots) {
    Stage s;
    s.journal.Mute({"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable"});
    Probe& keep = s.Spawn("Keep");
    Probe& child = s.Spawn("KeptChild", &keep.Owner());
    s.Spawn("Level");
    s.world.MarkPersistent(child.Owner()); // marks its root
    s.Frames(1);
    s.world.UnloadScene();
    // No "#2" appears, so Level was destroyed inside UnloadScene without waiting for another
    // frame.
    EXPECT_EQ(s.journal.lines, (Lines{"#1", "Level:OnDestroy"}));
    ASSERT_EQ(s.world.Roots().size(), 1u);
    EXPECT_EQ(s.world.Roots()[0]->Name(), "Keep");
    EXPECT_TRUE(s.world.Roots()[0]->Persistent());
}

} // namespace
} // namespace engine
