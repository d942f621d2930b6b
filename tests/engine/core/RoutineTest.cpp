/*
 * Checks how coroutines started on a component are run by the world's scheduler: when they first
 * run, on which frame each kind of wait resumes, and what ends them. Small sequences record the
 * frame numbers they resume on or write notes to the journal, and the tests compare those lists
 * after a known number of frames. Starting runs a sequence up to its first wait, and later steps
 * come from the frames the test drives. The final test counts heap allocations over repeated
 * starts.
 */
#include "engine/platform/AllocationCounter.h"
#include "tests/engine/core/Stage.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using testkit::Probe;
using testkit::Stage;
using testkit::Ticks;
using Lines = std::vector<std::string>;
using Frames = std::vector<std::int64_t>;

// Waits `seconds` once and records the frame it resumed on.
Routine WaitOnce(World& world, float seconds, Frames& resumed) {
    // The world and the list are held by reference across the wait, so both must outlive the
    // sequence.
    co_await Wait(seconds);
    resumed.push_back(world.Time().frameCount);
}

// Records every frame it resumes on, one frame at a time.
Routine EveryFrame(World& world, Frames& resumed) {
    // Has no end of its own; it stops when it is stopped or its component goes away.
    for (;;) {
        co_await NextFrame();
        resumed.push_back(world.Time().frameCount);
    }
}

TEST(RoutineTest, StartingRunsToTheFirstWaitAtOnce) {
    Stage s;
    s.journal.Mute({"Awake", "OnEnable"});
    Probe& a = s.Spawn("A");
    const RoutineId waiting = a.StartCoroutine(Ticks(a, 1, 1.0f));
    EXPECT_EQ(s.journal.lines, (Lines{"A:begin"}));
    EXPECT_NE(waiting, 0u);
    EXPECT_EQ(s.world.GetScheduler().RunningCount(&a), 1);

    // With a count of 0 there is no wait, so the sequence finishes inside StartCoroutine. The
    // returned id is 0 because nothing is left to stop, and the running count stays at 1 for the
    // first sequence.
    const RoutineId finished = a.StartCoroutine(Ticks(a, 0, 1.0f));
    EXPECT_EQ(s.journal.lines, (Lines{"A:begin", "A:begin", "A:end"}));
    EXPECT_EQ(finished, 0u);
    EXPECT_EQ(s.world.GetScheduler().RunningCount(&a), 1);
}

struct WaitCase {
    const char* name;
    float seconds;
    float frameDelta;
    int framesLater; // how many frames after the one that waited it resumes
};

// Found by GoogleTest when it prints a parameter, so a failure shows the case name instead of raw
// bytes.
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class WaitTest : public ::testing::TestWithParam<WaitCase> {};

// The wait starts inside frame 1's Update, as game code would start it.
TEST_P(WaitTest, ResumesOnTheFirstFrameAtWhichTheTimeHasPassed) {
    const WaitCase& c = GetParam();
    Stage s;
    Frames resumed;
    s.Spawn("A").onUpdate = [&](Probe& a) {
        // The action stays set and runs every frame; without this check each frame would start
        // another wait.
        if (a.Time().frameCount == 1)
            a.StartCoroutine(WaitOnce(s.world, c.seconds, resumed));
    };
    // Runs three frames past the expected one, so a late resume shows up as a wrong frame number
    // rather than as an empty list.
    s.Frames(c.framesLater + 3, c.frameDelta);
    // The braces make a list with one element; parentheses would make that many zeros.
    EXPECT_EQ(resumed, Frames{1 + c.framesLater});
}

// At 1/60 s a frame, 0.02 s has not passed after one frame (0.0167) but has after two (0.0333). At
// 0.1 s a frame, 0.25 s needs three (0.3). Waits of 0.05, 0.1 and 1 s land on a frame boundary,
// where rounding in the summed time must not cost an extra frame.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTest,
    ::testing::Values(WaitCase{"ZeroEndsNextFrame", 0.0f, 1.0f / 60.0f, 1},
                      WaitCase{"ShorterThanAFrameEndsNextFrame", 0.001f, 1.0f / 60.0f, 1},
                      WaitCase{"LittleMoreThanAFrame", 0.02f, 1.0f / 60.0f, 2},
                      WaitCase{"FiftyMillisecondsAt60FpsIsThreeFrames", 0.05f, 1.0f / 60.0f, 3},
                      WaitCase{"OneSecondAt60Fps", 1.0f, 1.0f / 60.0f, 60},
                      WaitCase{"OneFrameExactlyAt10Fps", 0.1f, 0.1f, 1},
                      WaitCase{"QuarterSecondAt10Fps", 0.25f, 0.1f, 3}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RoutineTest, WaitsStandStillAtTimeScaleZeroButNextFrameDoesNot) {
    Stage s;
    Probe& a = s.Spawn("A");
    s.Frames(1);
    Frames waited, stepped;
    a.StartCoroutine(WaitOnce(s.world, 0.001f, waited));
    a.StartCoroutine(EveryFrame(s.world, stepped));
    s.world.SetTimeScale(0.0f);
    // Frames 2 to 6 pass with no scaled time, so even a wait of 0.001 s does not end, while the
    // sequence stepping by frames resumes on each of them. Frame 7 is the first to add time.
    s.Frames(5);
    EXPECT_TRUE(waited.empty());
    EXPECT_EQ(stepped, (Frames{2, 3, 4, 5, 6}));
    s.world.SetTimeScale(1.0f);
    s.Frames(1);
    EXPECT_EQ(waited, Frames{7});
}

TEST(RoutineTest, WaitUntilResumesOnTheFirstLaterFrameThePredicateHolds) {
    Stage s;
    bool open = true;
    Frames resumed;
    // A static function takes what it needs as parameters, which live in the coroutine. The
    // captures of a lambda coroutine would live in the closure and dangle once that is gone.
    struct Gate {
        static Routine Run(World& w, bool& flag, Frames& out) {
            co_await WaitUntil([&flag] { return flag; });
            out.push_back(w.Time().frameCount);
        }
    };
    Probe& a = s.Spawn("A");
    a.onUpdate = [&](Probe& p) {
        if (p.Time().frameCount == 3)
            open = true;
    };
    a.StartCoroutine(Gate::Run(s.world, open, resumed)); // already true: still waits a frame
    s.Frames(1);
    EXPECT_EQ(resumed, Frames{1});
    open = false;
    a.StartCoroutine(Gate::Run(s.world, open, resumed));
    s.Frames(4);
    // The flag is set in frame 3's Update and the sequence resumes in the same frame, so
    // conditions are tested after Update.
    EXPECT_EQ(resumed, (Frames{1, 3}));
}

TEST(RoutineTest, StopAllEndsOnlyThatComponentsSequences) {
    Stage s;
    Probe& a = s.Spawn("A");
    Probe& b = s.Spawn("B");
    Frames aFrames, bFrames;
    a.StartCoroutine(EveryFrame(s.world, aFrames));
    a.StartCoroutine(EveryFrame(s.world, aFrames));
    b.StartCoroutine(EveryFrame(s.world, bFrames));
    s.Frames(1);
    a.StopAllCoroutines();
    s.Frames(2);
    // Two sequences share this list, so frame 1 appears twice, once for each, before both are
    // stopped.
    EXPECT_EQ(aFrames, (Frames{1, 1}));
    EXPECT_EQ(bFrames, (Frames{1, 2, 3}));
    EXPECT_EQ(s.world.GetScheduler().RunningCount(&a), 0);
    EXPECT_EQ(s.world.GetScheduler().RunningCount(&b), 1);
}

TEST(RoutineTest, StopEndsOneSequence) {
    Stage s;
    Probe& a = s.Spawn("A");
    Frames first, second;
    const RoutineId id = a.StartCoroutine(EveryFrame(s.world, first));
    a.StartCoroutine(EveryFrame(s.world, second));
    s.Frames(1);
    a.StopCoroutine(id);
    s.Frames(1);
    EXPECT_EQ(first, Frames{1});
    EXPECT_EQ(second, (Frames{1, 2}));
}

// A sequence that another one stops earlier in the same pass does not resume.
TEST(RoutineTest, StoppedDuringThePassItDoesNotResume) {
    Stage s;
    Probe& a = s.Spawn("A");
    Frames victim;
    RoutineId victimId = 0;
    struct Stopper {
        // The id is taken by reference because it is still 0 when this sequence starts; the victim
        // is started afterwards, and the id is read on resuming in frame 1. Starting the stopper
        // first also puts it ahead of the victim in the pass.
        static Routine Run(Probe& p, RoutineId& id) {
            co_await NextFrame();
            p.StopCoroutine(id);
        }
    };
    a.StartCoroutine(Stopper::Run(a, victimId));
    victimId = a.StartCoroutine(EveryFrame(s.world, victim));
    s.Frames(2);
    EXPECT_TRUE(victim.empty());
}

TEST(RoutineTest, SequenceStartedFromASequenceRunsAtOnceAndWaitsItsOwnFrame) {
    Stage s;
    s.journal.Mute({"Awake", "OnEnable", "Start", "Update", "LateUpdate"});
    Probe& a = s.Spawn("A");
    struct Outer {
        static Routine Run(Probe& p) {
            co_await NextFrame();
            p.Note("outer");
            // The negative seconds make Ticks wait for the next frame. "begin" is written before
            // this call returns, and the tick comes in frame 2, not later in the pass that started
            // it.
            p.StartCoroutine(Ticks(p, 1, -1.0f));
            p.Note("outer-after");
        }
    };
    a.StartCoroutine(Outer::Run(a));
    s.Frames(2);
    EXPECT_EQ(s.journal.lines, (Lines{"#1", "A:outer", "A:begin", "A:outer-after", "#2", "A:tick", "A:end"}));
}

TEST(RoutineTest, AFailingSequenceIsLoggedAndEndsAlone) {
    Stage s;
    Probe& a = s.Spawn("A");
    Frames others;
    struct Failing {
        static Routine Run() {
            co_await NextFrame();
            Ref<GameObject> gone;
            gone->SetName("x"); // throws: absent reference
        }
    };
    a.StartCoroutine(Failing::Run());
    a.StartCoroutine(EveryFrame(s.world, others));
    s.Frames(2);
    // Started after the failing sequence, so it also shows that the rest of the pass still runs.
    EXPECT_EQ(others, (Frames{1, 2}));
    EXPECT_TRUE(s.world.Log().Contains("timed sequence of Probe on 'A' stopped"));
    EXPECT_EQ(s.world.GetScheduler().RunningCount(&a), 1);
}

TEST(RoutineTest, AFailingWaitConditionIsLoggedAndEndsItsSequence) {
    Stage s;
    Probe& a = s.Spawn("A");
    Frames others, after;
    struct Watcher {
        static Routine Run(World& w, Frames& out) {
            Ref<GameObject> target;
            // The throw comes from evaluating the condition, not from the sequence's own body,
            // which is never resumed past this point.
            co_await WaitUntil([target] { return target->ActiveSelf(); });
            out.push_back(w.Time().frameCount);
        }
    };
    a.StartCoroutine(Watcher::Run(s.world, after));
    a.StartCoroutine(EveryFrame(s.world, others));
    s.Frames(2);
    EXPECT_TRUE(after.empty());
    EXPECT_EQ(others, (Frames{1, 2}));
    EXPECT_TRUE(s.world.Log().Contains("Probe on 'A' stopped"));
    EXPECT_EQ(s.world.GetScheduler().RunningCount(&a), 1);
}

TEST(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAMessage) {
    Stage s;
    Probe& a = s.Spawn("A");
    a.Owner().SetActive(false);
    EXPECT_EQ(a.StartCoroutine(Ticks(a, 1, -1.0f)), 0u);
    EXPECT_TRUE(s.world.Log().Contains("cannot start: the object is inactive"));
    EXPECT_EQ(s.world.GetScheduler().RunningCount(), 0);
}

// A sequence may end itself mid-run by deactivating or destroying its own object.
TEST(RoutineTest, SequenceThatDeactivatesItsObjectEndsCleanly) {
    Stage s;
    s.journal.Mute({"Awake", "OnEnable", "Start", "Update", "LateUpdate"});
    Probe& a = s.Spawn("A");
    struct Quitter {
        static Routine Run(Probe& p) {
            co_await NextFrame();
            // OnDisable runs inside this call, so its line precedes "after". The body then
            // continues to its next wait and is not resumed from there.
            p.Owner().SetActive(false);
            p.Note("after");
            co_await NextFrame();
            p.Note("never");
        }
    };
    a.StartCoroutine(Quitter::Run(a));
    s.Frames(3);
    EXPECT_EQ(s.journal.lines, (Lines{"#1", "A:OnDisable", "A:after", "#2", "#3"}));
    EXPECT_EQ(s.world.GetScheduler().RunningCount(), 0);
}

TEST(RoutineTest, SequenceOfADestroyedObjectNeverResumes) {
    Stage s;
    Probe& a = s.Spawn("A");
    Frames resumed;
    a.StartCoroutine(EveryFrame(s.world, resumed));
    s.Frames(1);
    s.world.Destroy(&a.Owner());
    s.Frames(3);
    EXPECT_EQ(resumed, (Frames{1, 2})); // still present during the frame it was destroyed in
    EXPECT_EQ(s.world.GetScheduler().RunningCount(), 0);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// Starts a short sequence on every hit, as a delayed damage does.
class Hitter : public Component {
public:
    static constexpr const char* TypeName = "Hitter";
    int landed = 0;
    Routine Delayed() {
        // The coroutine works on its Hitter through `this`, so the component must exist whenever
        // it resumes.
        co_await Wait(0.05f);
        ++landed;
    }
};

TEST(RoutineTest, SequencesStartedAgainAndAgainAllocateNothingOnceWarm) {
    if (!AllocationCounter::Available())
        GTEST_SKIP() << "allocations are not counted in this build";
    World world;
    Hitter& hitter = world.CreateObject("hitter").AddComponent<Hitter>();
    // A wait of 0.05 s takes about three of these frames; running five lets both sequences finish,
    // so nothing from one volley is still running in the next.
    auto volley = [&] {
        hitter.StartCoroutine(hitter.Delayed());
        hitter.StartCoroutine(hitter.Delayed()); // two at once, as two hits in one frame
        for (int i = 0; i < 5; ++i)
            world.Frame(1.0f / 60.0f);
    };
    // Two volleys before the baseline let first-time allocations happen outside the measured part.
    volley();
    volley();
    const std::uint64_t before = AllocationCounter::Total();
    for (int i = 0; i < 50; ++i)
        volley();
    EXPECT_EQ(before, AllocationCounter::Total()) << "heap allocations in 50 volleys";
    // 2 warm-up volleys plus 50 measured ones, with two hits each: 52 * 2 = 104. This proves that
    // the sequences really ran to their end while nothing was allocated.
    EXPECT_EQ(104, hitter.landed);
    EXPECT_EQ(0, world.GetScheduler().RunningCount(&hitter));
}

} // namespace
} // namespace engine
