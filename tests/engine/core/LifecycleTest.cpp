/*
 * Runs small scripted scenes and compares the exact sequence of hook lines they leave in the
 * stage's journal with an expected list. The table holds one script and one list per scenario, and
 * a single parameterised test plays each entry on its own Stage. A line "#n" marks the start of
 * frame n, so hooks listed before "#1" ran while the scene was being set up, and hooks between two
 * marks ran either inside the earlier frame or in script code after it. Two further tests drive
 * one physics step per frame to place the physics and system steps among the hooks.
 */
#include "tests/engine/core/Stage.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

using testkit::Cue;
using testkit::Probe;
using testkit::Stage;
using testkit::Ticks;
using Lines = std::vector<std::string>;

// One scenario: what the script does to a fresh stage, and every hook it must produce.
struct LifecycleCase {
    const char* name;
    std::set<std::string> muted; // hooks left out, besides FixedUpdate
    // A plain function pointer, so the script lambda itself cannot capture; it reaches the scene
    // through its parameter, and the callbacks nested inside it capture that stage by reference.
    void (*script)(Stage&);
    Lines expected;
};

const LifecycleCase kCases[] = {
    {"ActiveAtCreation",
     {},
     [](Stage& s) {
         // Awake and OnEnable run inside Spawn, ahead of "#1". Start waits for the first frame and
         // does not come back in the second.
         s.Spawn("A");
         s.Frames(2);
     },
     {"A:Awake", "A:OnEnable", "#1", "A:Start", "A:Update", "A:LateUpdate", "#2", "A:Update",
      "A:LateUpdate"}},

    {"InactiveAtCreationAwakesOnActivationStartsTheFrameAfter",
     {},
     [](Stage& s) {
         s.world.Adopt(s.Detached("A", false));
         // The activation happens during frame 2, after that frame's start pass. Awake and
         // OnEnable therefore land in frame 2, while Start and the first Update wait for frame 3.
         s.Director().onUpdate = [&s](Cue& cue) {
             if (cue.OnFrame(2))
                 s.Object("A").SetActive(true);
         };
         s.Frames(3);
     },
     {"#1", "#2", "A:Awake", "A:OnEnable", "#3", "A:Start", "A:Update", "A:LateUpdate"}},

    {"DisabledComponentAwakesButWaitsForEnabling",
     {},
     [](Stage& s) {
         // The second argument of Detached is the object's active flag, the third the component's
         // enabled flag. An active object is enough for Awake; OnEnable and Start also need the
         // component enabled.
         s.world.Adopt(s.Detached("A", true, false));
         s.Frames(1);
         s.ProbeOn("A").SetEnabled(true);
         s.Frames(1);
     },
     {"A:Awake", "#1", "A:OnEnable", "#2", "A:Start", "A:Update", "A:LateUpdate"}},

    {"DisabledBeforeItsFirstFrameStartsOnlyOnceEnabled",
     {},
     [](Stage& s) {
         // Disabling after OnEnable but before the first frame produces OnDisable at once. The
         // pending Start is postponed, not lost: it comes in frame 2, after the second OnEnable.
         s.Spawn("A").SetEnabled(false);
         s.Frames(1);
         s.ProbeOn("A").SetEnabled(true);
         s.Frames(1);
     },
     {"A:Awake", "A:OnEnable", "A:OnDisable", "#1", "A:OnEnable", "#2", "A:Start", "A:Update",
      "A:LateUpdate"}},

    {"ComponentAddedDuringAFrameStartsNextFrame",
     {},
     [](Stage& s) {
         s.world.CreateObject("A");
         // The object is already active, so AddComponent runs Awake and OnEnable on the spot, in
         // the middle of frame 1. The start pass of that frame is over, which leaves Start for
         // frame 2.
         s.Director().onUpdate = [&s](Cue& cue) {
             if (cue.OnFrame(1))
                 s.Object("A").AddComponent<Probe>();
         };
         s.Frames(2);
     },
     {"#1", "A:Awake", "A:OnEnable", "#2", "A:Start", "A:Update", "A:LateUpdate"}},

    {"DisabledInItsOwnAwakeGetsNoOnEnable",
     {},
     [](Stage& s) {
         auto a = s.Detached("A");
         // The callback has to be installed while the object is still detached, because Adopt is
         // what triggers Awake. Switching itself off there suppresses OnEnable, and no OnDisable
         // follows since it was never enabled.
         a->GetComponent<Probe>()->onAwake = [](Probe& p) {
             p.SetEnabled(false);
         };
         s.world.Adopt(std::move(a));
         s.Frames(1);
     },
     {"A:Awake", "#1"}},

    {"EnabledByASiblingBeforeItsTurnAwakesFirst",
     {"Update", "LateUpdate"},
     [](Stage& s) {
         auto a = s.world.CreateDetached("A");
         Probe& first = a->AddComponent<Probe>();
         Probe& second = a->AddComponent<Probe>();
         first.label = "A1";
         second.label = "A2";
         second.SetEnabled(false);
         // The first component's Awake enables the second, whose Awake and OnEnable then run
         // nested inside that call, before A1 gets its own OnEnable. The starts follow the same
         // order, A2 before A1, although A1 was added first.
         first.onAwake = [&second](Probe&) {
             second.SetEnabled(true);
         };
         s.world.Adopt(std::move(a));
         s.Frames(1);
     },
     {"A1:Awake", "A2:Awake", "A2:OnEnable", "A1:OnEnable", "#1", "A2:Start", "A1:Start"}},

    {"RemovedBeforeItsObjectIsActivatedNeverAwakes",
     {},
     [](Stage& s) {
         GameObject& a = s.world.Adopt(s.Detached("A", false));
         // No frame runs between the removal and the activation, yet no Awake appears. A component
         // marked for destruction must be skipped by activation straight away, not from the end of
         // the frame on.
         s.world.Destroy(a.GetComponent<Probe>());
         a.SetActive(true);
         s.Frames(1);
     },
     {"#1"}},

    {"DisabledBeforeItsStartInTheSamePassStartsWhenEnabled",
     {"Update", "LateUpdate"},
     [](Stage& s) {
         // A's Start runs before B's in the same pass, so B is switched off while its own Start is
         // still due. The pass has to check again before it calls B; otherwise "B:Start" would
         // show up in frame 1.
         s.Spawn("A").onStart = [&s](Probe&) {
             s.ProbeOn("B").SetEnabled(false);
         };
         s.Spawn("B");
         s.Frames(1);
         s.ProbeOn("B").SetEnabled(true);
         s.Frames(1);
     },
     {"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable", "#1", "A:Start", "B:OnDisable", "B:OnEnable", "#2",
      "B:Start"}},

    {"DisabledByAnEarlierComponentItMissesTheRestOfTheFrame",
     {},
     [](Stage& s) {
         // A was spawned first and updates first. In frame 2 B is disabled before its turn, so it
         // loses both its Update and its LateUpdate in that frame.
         s.Spawn("A").onUpdate = [&s](Probe& a) {
             if (a.Time().frameCount == 2)
                 s.ProbeOn("B").SetEnabled(false);
         };
         s.Spawn("B");
         s.Frames(2);
     },
     {"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable", "#1", "A:Start", "B:Start", "A:Update", "B:Update",
      "A:LateUpdate", "B:LateUpdate", "#2", "A:Update", "B:OnDisable", "A:LateUpdate"}},

    {"ObjectCreatedInStartStartsInTheSamePass",
     {"LateUpdate"},
     [](Stage& s) {
         // B awakes nested inside A's Start and joins the pass that is still running, so it also
         // gets its Update in frame 1. An object made during Update would have to wait a frame
         // instead.
         s.Spawn("A").onStart = [&s](Probe&) {
             s.Spawn("B");
         };
         s.Frames(1);
     },
     {"A:Awake", "A:OnEnable", "#1", "A:Start", "B:Awake", "B:OnEnable", "B:Start", "A:Update", "B:Update"}},

    // P has children C (with grandchild G), Off (own flag off) and Dis (component disabled).
    {"DeactivatingAParentDisablesDescendantsAndStartNeverRepeats",
     {"Update", "LateUpdate"},
     [](Stage& s) {
         auto p = s.Detached("P");
         auto c = s.Detached("C");
         // The tree is assembled while detached, so no hook runs until Adopt. G has to be attached
         // before C is moved into P, since the local handle is given up there.
         c->AddChild(s.Detached("G"));
         p->AddChild(std::move(c));
         p->AddChild(s.Detached("Off", false));
         p->AddChild(s.Detached("Dis", true, false));
         GameObject& parent = s.world.Adopt(std::move(p));
         s.Frames(1);
         // The hooks go parent first: P, C, G. Off and Dis add no line because neither was enabled
         // to begin with.
         parent.SetActive(false);
         s.Frames(1);
         parent.SetActive(true);
         s.Frames(1);
         // Off has never been active, so this gives it its first Awake and OnEnable, then its
         // Start in frame 4. The others were already started and do not start again.
         s.Object("Off").SetActive(true);
         s.Frames(1);
     },
     {"P:Awake",     "P:OnEnable",   "C:Awake",     "C:OnEnable", "G:Awake", "G:OnEnable", "Dis:Awake", //
      "#1",          "P:Start",      "C:Start",     "G:Start",                                          //
      "P:OnDisable", "C:OnDisable",  "G:OnDisable", "#2",                                               //
      "P:OnEnable",  "C:OnEnable",   "G:OnEnable",  "#3",                                               //
      "Off:Awake",   "Off:OnEnable", "#4",          "Off:Start"}},

    {"ReparentingUnderAnInactiveParentDisables",
     {"Update", "LateUpdate"},
     [](Stage& s) {
         Probe& a = s.Spawn("A");
         GameObject& p = s.world.CreateObject("P");
         p.SetActive(false);
         s.Frames(1);
         // P has no probe and writes no lines itself. Moving A under it turns A off at once, and
         // activating P turns it back on, both before "#2" and without a second Start.
         a.Owner().SetParent(&p);
         p.SetActive(true);
         s.Frames(1);
     },
     {"A:Awake", "A:OnEnable", "#1", "A:Start", "A:OnDisable", "A:OnEnable", "#2"}},

    {"DisablingAComponentKeepsItsSequencesWaiting",
     {},
     [](Stage& s) {
         Probe& a = s.Spawn("A");
         s.Frames(1);
         // The sequence runs up to its first wait inside StartCoroutine, which puts "A:begin"
         // ahead of "A:OnDisable". It then ticks once a frame in frames 2, 3 and 4, ending with
         // the third tick, while Update is missing from 2 and 3.
         a.StartCoroutine(Ticks(a, 3, -1.0f));
         a.SetEnabled(false);
         s.Frames(2);
         a.SetEnabled(true);
         s.Frames(1);
     },
     {"A:Awake", "A:OnEnable", "#1", "A:Start", "A:Update", "A:LateUpdate", "A:begin", "A:OnDisable", //
      "#2", "A:tick", "#3", "A:tick", "A:OnEnable", "#4", "A:Update", "A:tick", "A:end", "A:LateUpdate"}},

    {"DeactivationEndsSequencesForGood",
     {"Update", "LateUpdate"},
     [](Stage& s) {
         Probe& p = s.Spawn("P");
         Probe& c = s.Spawn("C", &p.Owner());
         s.Frames(1);
         p.StartCoroutine(Ticks(p, 5, -1.0f));
         c.StartCoroutine(Ticks(c, 5, -1.0f));
         s.Frames(1);
         // Both sequences ask for five ticks but get one, in frame 2. Deactivating P also reaches
         // its child C, and reactivation brings back OnEnable without resuming either sequence.
         p.Owner().SetActive(false);
         s.Frames(1);
         p.Owner().SetActive(true);
         s.Frames(2);
     },
     {"P:Awake", "P:OnEnable", "C:Awake", "C:OnEnable", "#1", "P:Start", "C:Start", "P:begin", "C:begin",
      "#2", "P:tick", "C:tick", "P:OnDisable", "C:OnDisable", "#3", "P:OnEnable", "C:OnEnable", "#4", "#5"}},

    {"RemovingAComponentEndsItsSequencesAtOnce",
     {"Update", "LateUpdate"},
     [](Stage& s) {
         Probe& a = s.Spawn("A");
         // The removal comes during frame 3, before the point where sequences advance, and "#3"
         // has no "A:tick". The sequence is therefore dropped at the Destroy call and does not get
         // a last turn.
         s.Director().onUpdate = [&a](Cue& cue) {
             if (cue.OnFrame(3))
                 cue.GetWorld().Destroy(&a);
         };
         s.Frames(1);
         a.StartCoroutine(Ticks(a, 5, -1.0f));
         s.Frames(3);
     },
     {"A:Awake", "A:OnEnable", "#1", "A:Start", "A:begin", "#2", "A:tick", "#3", "A:OnDisable", "A:OnDestroy",
      "#4"}},

    {"DestroyTakesEffectAtTheEndOfTheFrame",
     {},
     [](Stage& s) {
         // Destroy is called in A's Update, ahead of B's turn, yet B still gets Update and
         // LateUpdate in frame 2. OnDisable and OnDestroy follow those. The lookup by name is
         // limited to frame 2, while B still exists.
         s.Spawn("A").onUpdate = [&s](Probe& a) {
             if (a.Time().frameCount == 2)
                 a.GetWorld().Destroy(&s.Object("B"));
         };
         s.Spawn("B");
         s.Frames(3);
     },
     {"A:Awake",      "A:OnEnable",   "B:Awake",      "B:OnEnable",   "#1", "A:Start",  "B:Start",
      "A:Update",     "B:Update",     "A:LateUpdate", "B:LateUpdate", "#2", "A:Update", "B:Update",
      "A:LateUpdate", "B:LateUpdate", "B:OnDisable",  "B:OnDestroy",  "#3", "A:Update", "A:LateUpdate"}},

    {"DestroyingAParentTakesItsChildrenChildrenFirst",
     {"Update", "LateUpdate"},
     [](Stage& s) {
         Probe& p = s.Spawn("P");
         s.Spawn("C", &p.Owner());
         s.Frames(1);
         // Called between frames, this takes effect at the end of frame 2, hence after "#2".
         // OnDisable goes from parent to child, OnDestroy from child to parent.
         s.world.Destroy(&p.Owner());
         s.Frames(2);
     },
     {"P:Awake", "P:OnEnable", "C:Awake", "C:OnEnable", "#1", "P:Start", "C:Start", "#2", "P:OnDisable",
      "C:OnDisable", "C:OnDestroy", "P:OnDestroy", "#3"}},

    {"DelayedDestroyRunsOnGameTimeAndSurvivesDeactivation",
     {"Update", "LateUpdate"},
     [](Stage& s) {
         Probe& b = s.Spawn("B");
         // The countdown keeps going after the object is deactivated and runs out in frame 3.
         // OnDisable was already delivered by SetActive, so only OnDestroy is left.
         s.world.Destroy(&b.Owner(), 0.05f);
         b.Owner().SetActive(false);
         s.Frames(4);
     },
     {"B:Awake", "B:OnEnable", "B:OnDisable", "#1", "#2", "#3", "B:OnDestroy", "#4"}},

    {"NeverActiveObjectIsDestroyedWithoutHooks",
     {},
     [](Stage& s) {
         // OnDestroy is owed only to components that have had Awake, so an object that was never
         // active leaves nothing but the frame mark.
         GameObject& a = s.world.Adopt(s.Detached("A", false));
         s.world.Destroy(&a);
         s.Frames(1);
     },
     {"#1"}},

    {"ComponentRemovedAndItsObjectDestroyedInOneFrameGetsOneOnDestroy",
     {"Update", "LateUpdate"},
     [](Stage& s) {
         Probe& a = s.Spawn("A");
         s.Director().onUpdate = [&a](Cue& cue) {
             if (cue.OnFrame(2)) {
                 // The component is queued for destruction twice, once directly and once through
                 // its owner. The hooks must still appear a single time.
                 cue.GetWorld().Destroy(&a);
                 cue.GetWorld().Destroy(&a.Owner());
             }
         };
         s.Frames(2);
     },
     {"A:Awake", "A:OnEnable", "#1", "A:Start", "#2", "A:OnDisable", "A:OnDestroy"}},

    {"FreshTreeAwakesEverythingBeforeAnyStartAndStartsBeforeAnyUpdate",
     {"LateUpdate"},
     [](Stage& s) {
         // Hooks follow the tree depth first, in the order children were added: R, X, Y, Z. Awake
         // and OnEnable are paired per object, while Start and Update are separate passes over the
         // whole tree.
         auto r = s.Detached("R");
         r->AddChild(s.Detached("X"));
         auto y = s.Detached("Y");
         y->AddChild(s.Detached("Z"));
         r->AddChild(std::move(y));
         s.world.Adopt(std::move(r));
         s.Frames(1);
     },
     {"R:Awake", "R:OnEnable", "X:Awake", "X:OnEnable", "Y:Awake", "Y:OnEnable", "Z:Awake", "Z:OnEnable",
      "#1", "R:Start", "X:Start", "Y:Start", "Z:Start", "R:Update", "X:Update", "Y:Update", "Z:Update"}},
};

// GoogleTest finds this overload through the namespace of the argument and prints the case name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

class LifecycleTest : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTest, HooksRunInOrder) {
    const LifecycleCase& c = GetParam();
    Stage stage;
    // The names are added to the muted set the stage begins with, so FixedUpdate stays hidden in
    // the table's scenarios.
    for (const auto& hook : c.muted)
        stage.journal.muted.insert(hook);
    c.script(stage);
    EXPECT_EQ(stage.journal.lines, c.expected);
    // The order of lines can match even when a hook broke off after writing its line, so the
    // world's log is checked as well.
    EXPECT_FALSE(stage.world.Log().Contains("stopped")) << "a hook failed";
}

// The case name becomes part of the test name. GoogleTest needs such names to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenarios, LifecycleTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The steps of one frame, system hooks included, at one physics step per frame.
TEST(FrameOrderTest, EveryStepRunsInItsPlace) {
    Stage s;
    // Emptying the set brings FixedUpdate back into the journal, and the switch below adds the
    // "sys:" lines.
    s.journal.muted.clear();
    s.journal.systemHooks = true;
    Probe& a = s.Spawn("A");
    // Started from Start, the sequence writes "A:begin" directly after "A:Start". Its single tick
    // comes in frame 2, after Update.
    a.onStart = [](Probe& p) {
        p.StartCoroutine(Ticks(p, 1, -1.0f));
    };
    // A call with zero delay made in Update still runs in the same frame, after Update and ahead
    // of the waiting sequence.
    a.onUpdate = [](Probe& p) {
        if (p.Time().frameCount == 2)
            p.Invoke(
                "call", [&p] { p.Note("call"); }, 0.0f);
    };
    // Destroying in LateUpdate lets the frame be rendered first: OnDisable and OnDestroy come
    // between "sys:Render" and "sys:FrameEnd".
    a.onLateUpdate = [](Probe& p) {
        if (p.Time().frameCount == 2)
            p.GetWorld().Destroy(&p.Owner());
    };
    s.Frames(2, GameTime::FixedDeltaTime);
    const Lines expected{"A:Awake",
                         "A:OnEnable", //
                         "#1",
                         "sys:Input",
                         "sys:SceneLoad",
                         "A:Start",
                         "A:begin",
                         "A:FixedUpdate", //
                         "sys:PhysicsStep",
                         "A:Update",
                         "A:LateUpdate",
                         "sys:Render",
                         "sys:FrameEnd", //
                         "#2",
                         "sys:Input",
                         "sys:SceneLoad",
                         "A:FixedUpdate",
                         "sys:PhysicsStep",
                         "A:Update",
                         "A:call",
                         "A:tick",
                         "A:end",
                         "A:LateUpdate",
                         "sys:Render",
                         "A:OnDisable",
                         "A:OnDestroy",
                         "sys:FrameEnd"};
    EXPECT_EQ(s.journal.lines, expected);
}

// Objects made inside a physics step start right after the physics loop, in time for Update.
TEST(FrameOrderTest, ObjectMadeInAPhysicsStepStartsBeforeUpdate) {
    Stage s;
    // FixedUpdate is muted too, which hides its line but not its callback: B is created from
    // onFixedUpdate although no "A:FixedUpdate" is expected.
    s.journal.Mute({"LateUpdate"});
    s.Spawn("A").onFixedUpdate = [&s](Probe& a) {
        if (a.Time().frameCount == 1)
            s.Spawn("B");
    };
    s.Frames(1, GameTime::FixedDeltaTime);
    const Lines expected{"A:Awake",    "A:OnEnable", "#1",       "A:Start", "B:Awake",
                         "B:OnEnable", "B:Start",    "A:Update", "B:Update"};
    EXPECT_EQ(s.journal.lines, expected);
}

} // namespace
} // namespace engine
