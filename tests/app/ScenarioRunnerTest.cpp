/*
 * Plays short scripts against a small live world and checks what the runner reports and what it
 * changed. The fixture builds the world, and Play parses the text, has the runner check it, and
 * runs it only if the check found no fault. Tests then read the run's result, the objects
 * themselves and the text written to the output stream. A failed expectation is recorded and the
 * run goes on, while a fault ends it, and Fault gives the fault's text from whichever stage found
 * it. Input hooks and settings have to be ready before Play, because each call makes a new runner
 * from them.
 */
#include "app/ScenarioRunner.h"

#include "app/ScriptParser.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace app {
namespace {

// Element type of Counter::Levels. It lets a script path go through an index and then into a
// record, as in Levels[1].title.
struct LevelRecord {
    static constexpr const char* TypeName = "LevelRecord";
    static void Describe(engine::TypeBuilder<LevelRecord>& t) {
        t.Field("coins", &LevelRecord::coins).Field("title", &LevelRecord::title);
    }
    int coins = 0;
    std::string title;
};

// The component the scripts act on. Scripts reach it by the names registered in Describe, not by
// the C++ members, so renaming an entry there breaks script text and expected messages in the
// tests below.
class Counter : public engine::Component {
public:
    static constexpr const char* TypeName = "Counter";
    static void Describe(engine::TypeBuilder<Counter>& t) {
        // The fault table expects count to be listed first among the fields and Add first among
        // the operations. Registering updates as read-only, through its getter, is what turns "set
        // CAR Counter updates 3" into a fault.
        t.Field("count", &Counter::count)
            .Field("speed", &Counter::speed)
            .Field("Levels", &Counter::Levels)
            .Field("target", &Counter::target)
            .ReadOnly("updates", &Counter::Updates)
            .Operation("Add", &Counter::Add)
            .Operation("Reset", &Counter::Reset)
            .Operation("Fail", &Counter::Fail)
            .Operation("Freeze", &Counter::Freeze);
    }
    // Counts its own calls, so a test can compare the number of updates with the number of frames
    // the runner says it ran.
    void Update() override { ++updates_; }
    int Updates() const { return updates_; }
    void Add(int n) { count += n; }
    void Reset() { count = 0; }
    // Throws out of an operation, so a test can see the text reach the world's log while the
    // script carries on.
    void Fail() { throw std::runtime_error("no fuel"); }
    // With a scale of zero, game time stands still while unscaled time goes on, which separates
    // the two clocks in the wait test.
    void Freeze() { GetWorld().SetTimeScale(0.0f); }

    int count = 0;
    float speed = 1.5f;
    // Two records with different values, so reading or writing the wrong index shows. Index 5 in
    // the fault table is past the end.
    std::vector<LevelRecord> Levels = {{10, "Dock"}, {20, "Quarry"}};
    // A script sets this by object name: "Home" resolves once such an object exists, and a name
    // that matches nothing is a fault.
    engine::Ref<engine::GameObject> target;

private:
    int updates_ = 0;
};

// The type behind a singleton. Scripts use the name given at registration, GameManager, and not
// the TypeName here.
struct Session {
    static constexpr const char* TypeName = "Session";
    static void Describe(engine::TypeBuilder<Session>& t) {
        t.Field("CurrentLevel", &Session::CurrentLevel).Field("GameStatus", &Session::GameStatus);
    }
    int CurrentLevel = 1;
    std::string GameStatus;
};

// GoogleTest makes a new fixture for each test, so the world, session and hooks start fresh every
// time. Within one test they are shared by all Play calls, and changes made by one script are
// still there for the next.
class ScenarioRunnerTest : public testing::Test {
protected:
    ScenarioRunnerTest() {
        world.Types().Add<Counter>();
        // Hands out the fixture's own session, so a test can look directly at what a script wrote
        // to the singleton.
        world.Types().AddSingleton<Session>("GameManager", [this] { return &session; });
        car = &world.CreateObject("CAR");
        // Three different numbers, so a mixed-up axis fails: position.y has to read 2.
        car->GetTransform().SetPosition({1, 2, 3});
        counter = &car->AddComponent<Counter>();
        panel = &world.CreateObject("Pause Panel");
        // The button is never switched off itself. It reads as inactive only because its parent
        // panel is, which the "Pause Panel/Button" lines rely on.
        world.CreateObject("Button", panel);
        panel->SetActive(false);
    }

    // Parses, checks and plays `text`; the first script fault ends the run.
    const RunResult& Play(const std::string& text, RunnerSettings settings = {}) {
        Script script;
        auto fault = ScriptParser::Parse(text, "test.txt", script);
        // Scripts given to Play are meant to parse. The faults studied here come from the check or
        // the run, and parse faults have their own tests.
        EXPECT_FALSE(fault.has_value()) << fault->What();
        runner = std::make_unique<ScenarioRunner>(world, nullptr, settings, out);
        // The hooks are copied into the new runner here, so filling input after Play has no effect
        // on that run. A hook left empty makes its command a fault, as the click and key rows of
        // the fault table show.
        runner->Input() = input;
        // Captures the fixture and not the current value, so a hook that sets quit in the middle
        // of a run is seen by the runner.
        runner->SetQuitCheck([this] { return quit; });
        // Each Play overwrites this, so Fault speaks only of the latest script. When it holds a
        // fault, Run is not called and no command is played.
        checked = runner->Check(script);
        if (!checked)
            runner->Run(script);
        // The result belongs to the runner held by the fixture. Another Play replaces that runner,
        // so a reference kept from an earlier call must not be used afterwards.
        return runner->Result();
    }
    // The check's fault comes first, since the run did not start in that case. Otherwise it is the
    // run's error, or an empty string when there is none. Play must have been called before,
    // because runner is null until then.
    std::string Fault() const {
        if (checked)
            return checked->What();
        return runner->Result().error ? runner->Result().error->What() : std::string();
    }

    engine::World world;
    Session session;
    engine::GameObject* car = nullptr;
    engine::GameObject* panel = nullptr;
    Counter* counter = nullptr;
    InputHooks input;
    bool quit = false;
    std::ostringstream out;
    // Declared after world and out, so it is destroyed before both of the objects it was built on.
    std::unique_ptr<ScenarioRunner> runner;
    std::optional<ScriptError> checked;
};

TEST_F(ScenarioRunnerTest, ExpectationsThatHoldPass) {
    const auto& r = Play(R"(
        expect object CAR exists
        expect object Ghost missing
        expect active CAR == true
        expect active "Pause Panel" == false
        expect active "Pause Panel/Button" == false
        expect position CAR ~= [1, 2, 3] 0.001
        expect field CAR Transform position.y == 2
        expect field CAR Counter speed == 1.5
        expect field Counter Levels[1].title == "Quarry"
        expect field CAR GameObject tag == "Untagged"
        expect singleton GameManager CurrentLevel == 1
        expect singleton GameManager GameStatus == ""
        expect frame == 0
    )");
    EXPECT_FALSE(r.error) << Fault();
    // One for each expect line. The line that names Counter without an object works because a
    // single object carries one here.
    EXPECT_EQ(r.passed, 13);
    EXPECT_TRUE(r.failures.empty());
    EXPECT_TRUE(r.completed);
}

TEST_F(ScenarioRunnerTest, AFailedExpectationIsRecordedAndTheRunGoesOn) {
    const auto& r = Play(
        "expect field CAR Counter count == 5\ncall CAR Counter Add 2\nexpect field CAR Counter count == 2\n"
        "expect position CAR ~= [0, 0, 0] 0.5\n");
    // The first expect reads 0 instead of 5, the call makes it 2 so the next one holds, and the
    // position misses by 1, 2 and 3 against a tolerance of 0.5. That gives one pass and two
    // failures, without a fault.
    ASSERT_FALSE(r.error) << Fault();
    EXPECT_EQ(r.passed, 1);
    ASSERT_EQ(r.failures.size(), 2u);
    EXPECT_EQ(r.failures[0].line, 1);
    EXPECT_EQ(r.failures[0].expect, "expect field CAR Counter count == 5");
    EXPECT_EQ(r.failures[0].actual, 0);
    EXPECT_EQ(r.failures[1].line, 4);
    EXPECT_EQ(r.failures[1].actual, Json::array({1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(r.completed);
    EXPECT_NE(out.str().find("test.txt:1: FAILED expect field CAR Counter count == 5 (actual 0)"),
              std::string::npos)
        << out.str();
}

TEST_F(ScenarioRunnerTest, SetWritesFieldsElementsTransformsAndSingletons) {
    // Must exist before the script runs, or setting target to "Home" would be a fault.
    world.CreateObject("Home");
    const auto& r = Play(R"(
        set CAR Counter count 7
        set Counter Levels[0].coins 99
        set CAR Counter target "Home"
        set CAR Transform position [4, 5, 6]
        set "Pause Panel" GameObject activeSelf true
        set singleton GameManager GameStatus "Loose"
    )");
    ASSERT_FALSE(r.error) << Fault();
    EXPECT_EQ(counter->count, 7);
    EXPECT_EQ(counter->Levels[0].coins, 99);
    // The title beside the written coins and the coins of the next record must stay as they were:
    // a path write replaces one value, not the whole element.
    EXPECT_EQ(counter->Levels[0].title, "Dock");
    EXPECT_EQ(counter->Levels[1].coins, 20);
    ASSERT_TRUE(counter->target);
    EXPECT_EQ(counter->target->Name(), "Home");
    EXPECT_FLOAT_EQ(car->GetTransform().Position().z, 6.0f);
    // The panel has no parent, so its own flag decides whether it is active in the hierarchy.
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_EQ(session.GameStatus, "Loose");
}

TEST_F(ScenarioRunnerTest, CallGoesThroughTheOperationsAndAFailureInsideIsLogged) {
    const auto& r =
        Play("call CAR Counter Add 3\ncall CAR Counter Add 4\ncall CAR Counter Fail\nexpect log \"no fuel\"\n"
             "call CAR Counter Reset\n");
    ASSERT_FALSE(r.error) << Fault();
    // The two Add calls bring the count to 7, so 0 here proves that Reset still ran after the
    // operation that threw.
    EXPECT_EQ(counter->count, 0);
    EXPECT_EQ(r.passed, 1);
    EXPECT_TRUE(world.Log().Contains("no fuel"));
}

TEST_F(ScenarioRunnerTest, WaitRunsOnUnscaledTimeSoItEndsWhileTheGameIsFrozen) {
    RunnerSettings settings;
    settings.frameTime = 0.1f;
    // At 0.1 s a frame, one second takes 10 frames, and 3 more make 13. Game time stays 0 because
    // Freeze comes before the first frame. The unscaled time is a sum of floats, so it is compared
    // with a tolerance.
    const auto& r = Play("call CAR Counter Freeze\nwait 1\nexpect timescale == 0\nexpect time == 0\n"
                         "expect unscaledtime ~= 1 0.01\nframes 3\nexpect frame == 13\n",
                         settings);
    ASSERT_FALSE(r.error) << Fault();
    EXPECT_EQ(r.frames, 13);
    EXPECT_EQ(r.passed, 4) << out.str();
    // Components are still updated while the time scale is zero.
    EXPECT_EQ(counter->Updates(), 13);
}

TEST_F(ScenarioRunnerTest, WaitOfZeroRunsNoFrame) {
    const auto& r = Play("wait 0\nexpect frame == 0\n");
    EXPECT_EQ(r.frames, 0);
    EXPECT_EQ(r.passed, 1);
}

// Adds 1 to the counter every frame, so a condition on it comes true at a known frame.
class Ticker : public engine::Component {
public:
    static constexpr const char* TypeName = "Ticker";
    static void Describe(engine::TypeBuilder<Ticker>&) {}
    // Needs a Counter on the same object, because the result is dereferenced directly.
    void Update() override { ++Owner().GetComponent<Counter>()->count; }
};

TEST_F(ScenarioRunnerTest, WaitUntilRunsFramesUntilTheConditionHolds) {
    world.Types().Add<Ticker>();
    car->AddComponent<Ticker>();
    RunnerSettings settings;
    settings.frameTime = 0.1f;
    // The count reaches 7 on the seventh frame, 0.7 s in and well inside the limit of 5. The
    // second wait finds 7 >= 3 true at once, so the frame number does not move.
    const auto& r = Play("wait until field CAR Counter count >= 7 max 5\nexpect frame == 7\n"
                         "wait until field CAR Counter count >= 3\nexpect frame == 7\n",
                         settings);
    ASSERT_FALSE(r.error) << Fault();
    EXPECT_TRUE(r.failures.empty()) << out.str();
    EXPECT_EQ(r.passed, 4); // a wait that ends counts as a held expectation
    EXPECT_EQ(counter->count, 7) << "a condition that holds already runs no frame";
}

TEST_F(ScenarioRunnerTest, WaitUntilFailsAtItsLimitNamingTheCondition) {
    RunnerSettings settings;
    settings.frameTime = 0.1f;
    // No Ticker is added here, so the count stays 0. At 0.1 s a frame the first wait gives up
    // after 20 frames and the second after 5 more, hence frame 25.
    const auto& r = Play("wait until field CAR Counter count == 3 max 2\nexpect frame == 20\n"
                         "wait until active Ghost == true max 0.5\nexpect frame == 25\n",
                         settings);
    ASSERT_FALSE(r.error) << Fault();
    ASSERT_EQ(r.failures.size(), 2u) << out.str();
    EXPECT_EQ(r.failures[0].line, 1);
    EXPECT_EQ(r.failures[0].expect, "wait until field CAR Counter count == 3 max 2");
    EXPECT_EQ(r.failures[0].actual, 0);
    EXPECT_EQ(r.failures[0].reason, "not true after 2 s");
    // What cannot be read is a condition that does not hold yet, and the failure says why.
    EXPECT_EQ(r.failures[1].reason, "not true after 0.5 s: no object named \"Ghost\"");
    // These are the two expects on the frame number. They also show that a wait that runs out does
    // not stop the script.
    EXPECT_EQ(r.passed, 2);
    EXPECT_NE(out.str().find("test.txt:1: FAILED wait until field CAR Counter count == 3 max 2 (actual 0; "
                             "not true after 2 s)"),
              std::string::npos)
        << out.str();
}

TEST_F(ScenarioRunnerTest, WaitUntilReadsAndWritesNothingElse) {
    // The frame limit ends the wait as the run's end, not as a failure of its condition.
    RunnerSettings settings;
    settings.frameLimit = 4;
    const auto& r = Play("wait until field CAR Counter count == 1 max 10\n", settings);
    EXPECT_TRUE(r.frameLimitHit);
    EXPECT_TRUE(r.failures.empty());
    EXPECT_EQ(counter->count, 0);
    // Names no type has are found before the first frame, as for expect.
    Play("wait until field CAR Counter fuel == 1\n");
    // The second Play replaced the runner, so r above is not to be read from here on. Fault looks
    // at the new one.
    EXPECT_NE(Fault().find("Counter has no field 'fuel'"), std::string::npos) << Fault();
}

TEST_F(ScenarioRunnerTest, TheFrameLimitEndsTheRunUnfinished) {
    RunnerSettings settings;
    settings.frameLimit = 5;
    // Three frames are spent by the first command, so the wait gets two before the limit of 5. The
    // last line could not hold, so it would leave a failure if it were played.
    const auto& r = Play("frames 3\nwait 1\nexpect frame == 99\n", settings);
    EXPECT_EQ(r.frames, 5);
    EXPECT_TRUE(r.frameLimitHit);
    EXPECT_FALSE(r.completed);
    EXPECT_TRUE(r.failures.empty()) << "the expect after the limit must not run";
}

TEST_F(ScenarioRunnerTest, AQuitEndsTheRunCleanly) {
    input.key = [this](const std::string& key, bool down) {
        // Only a press of Escape sets the flag. Any other key event would clear it again.
        quit = key == "Escape" && down;
    };
    const auto& r = Play("frames 2\nkey down Escape\nframes 10\nexpect frame == 99\n");
    EXPECT_TRUE(r.quit);
    EXPECT_FALSE(r.error);
    // The quit is noticed before the next 10 frames begin, so only the first 2 are counted.
    EXPECT_EQ(r.frames, 2);
    EXPECT_TRUE(r.failures.empty());
}

TEST_F(ScenarioRunnerTest, HeldKeysButtonsAndAxesAreKept) {
    std::vector<std::string> fed;
    input.key = [&](const std::string& key, bool down) {
        fed.push_back(key + (down ? " down" : " up"));
    };
    input.button = [&](const std::string& b, bool held) {
        fed.push_back(b + (held ? " held" : " let go"));
    };
    input.axis = [&](const std::string& a, float v) {
        fed.push_back(a + " " + std::to_string(v));
    };
    const auto& r =
        Play("key down W\nkey down Space\nkey up W\nbutton down Fire3\nbutton down Jump\nbutton up Jump\n"
             "axis Horizontal 0.5\naxis Vertical 1\naxis Vertical 0\n");
    ASSERT_FALSE(r.error) << Fault();
    // The result lists what is still held when the script ends: W was released and drops out,
    // Space was not.
    EXPECT_EQ(r.heldKeys, (std::set<std::string>{"Space"}));
    EXPECT_EQ(r.heldButtons, (std::set<std::string>{"Fire3"}));
    // An axis put back to 0 is no longer listed, so Vertical is gone although it was set to 1
    // before.
    EXPECT_EQ(r.axes, (std::map<std::string, float>{{"Horizontal", 0.5f}}));
    // Nine commands give nine hook calls. Releases and the return to 0 are passed on too, not just
    // left out of the held sets.
    EXPECT_EQ(fed.size(), 9u);
    EXPECT_EQ(fed[0], "W down");
    EXPECT_EQ(fed[8], "Vertical 0.000000");
}

TEST_F(ScenarioRunnerTest, AFingerLiftsWhereItLastWas) {
    std::vector<std::string> fed;
    input.touch = [&](int finger, const std::string& phase, float x, float y) {
        fed.push_back(std::to_string(finger) + " " + phase + " " + std::to_string(static_cast<int>(x)) + "," +
                      std::to_string(static_cast<int>(y)));
    };
    // The lift carries no position in the script, so the runner supplies the last one it saw,
    // 30,40 from the move and not 10,20 from the press.
    const auto& r = Play("touch down 1 [10, 20]\ntouch move 1 [30, 40]\ntouch up 1\n");
    ASSERT_FALSE(r.error) << Fault();
    EXPECT_EQ(fed, (std::vector<std::string>{"1 down 10,20", "1 move 30,40", "1 up 30,40"}));
}

TEST_F(ScenarioRunnerTest, InputTheGameIgnoresIsListedWithItsReason) {
    std::vector<std::string> clicked;
    // The hook's answer decides: an empty string means the click was taken, and anything else is
    // the reason it was ignored. An ignored click is listed and the script goes on.
    input.click = [&](engine::GameObject& o) {
        clicked.push_back(o.Name());
        return o.ActiveInHierarchy() ? std::string() : std::string("the button is hidden");
    };
    input.slider = [&](engine::GameObject&, float v) {
        return v > 1 ? std::string("out of range") : std::string();
    };
    const auto& r = Play("click CAR\nclick \"Pause Panel/Button\"\nslider CAR 0.5\nslider CAR 3\n");
    ASSERT_FALSE(r.error) << Fault();
    EXPECT_EQ(clicked, (std::vector<std::string>{"CAR", "Button"}));
    ASSERT_EQ(r.skipped.size(), 2u);
    EXPECT_EQ(r.skipped[0].line, 2);
    // The list keeps the name as the script wrote it, while the hook received the object it led
    // to, whose own name is just "Button".
    EXPECT_EQ(r.skipped[0].object, "Pause Panel/Button");
    EXPECT_EQ(r.skipped[0].reason, "the button is hidden");
    EXPECT_EQ(r.skipped[1].line, 4);
    EXPECT_EQ(r.skipped[1].reason, "out of range");
}

TEST_F(ScenarioRunnerTest, PrintAndEchoWriteToTheOutput) {
    Play("echo \"hello there\"\nprint field CAR Counter Levels[1].coins\nprint scene\n");
    EXPECT_NE(out.str().find("hello there\n"), std::string::npos);
    // A printed value follows the text of what was read and " = ", so the output can be matched to
    // its line in the script.
    EXPECT_NE(out.str().find("field CAR Counter Levels[1].coins = 20\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("scene = [-1,\"\"]\n"), std::string::npos) << out.str();
}

struct FaultCase {
    const char* script;
    const char* message; // the start of the fault's text
};

// Joins the fixture with the table below, so each row runs against its own new world.
class RunnerFault : public ScenarioRunnerTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(RunnerFault, StopsTheRunAndNamesFileAndLine) {
    // A second CAR with a Counter: names find the first.
    world.CreateObject("CAR").AddComponent<Counter>();
    const auto& r = Play(GetParam().script);
    const std::string fault = Fault();
    // rfind with position 0 matches only at the start, so a row can stop partway through a long
    // message, such as after the first listed field.
    EXPECT_EQ(fault.rfind(GetParam().message, 0), 0u) << fault;
    // Rows that stop while running often end with an Add on the first CAR. If the run went on past
    // the fault, the count would be 1.
    EXPECT_EQ(counter->count, 0) << "nothing after the fault runs";
    (void)r;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunnerFault,
    testing::Values(
        // Found before the first frame.
        FaultCase{"frames 1\nexpect field CAR Wheel size == 1\n",
                  "test.txt:2: unknown component type 'Wheel'"},
        FaultCase{"expect field CAR Counter cuont == 1\n",
                  "test.txt:1: Counter has no field 'cuont' (its fields: count,"},
        FaultCase{"set CAR Counter updates 3\n", "test.txt:1: Counter.updates is read-only"},
        FaultCase{"call CAR Counter Explode\n",
                  "test.txt:1: Counter has no operation 'Explode' (its operations: Add,"},
        FaultCase{"expect singleton Profile Coins == 1\n",
                  "test.txt:1: unknown singleton 'Profile' (singletons: GameManager)"},
        FaultCase{"expect field Transform position == [0,0,0]\n", "test.txt:1: every object has a Transform"},
        // Found while running.
        FaultCase{"frames 1\nclick Ghost\ncall CAR Counter Add 1\n", "test.txt:2: no object named \"Ghost\""},
        FaultCase{"expect active Ghost == true\ncall CAR Counter Add 1\n",
                  "test.txt:1: no object named \"Ghost\""},
        FaultCase{"expect field \"Pause Panel\" Counter count == 1\n",
                  "test.txt:1: object \"Pause Panel\" has no Counter"},
        FaultCase{"expect field Counter count == 0\n",
                  "test.txt:1: 2 objects carry a Counter: name the object"},
        FaultCase{"call CAR Counter Add \"three\"\ncall CAR Counter Add 1\n",
                  "test.txt:1: call Counter.Add: expected an integer"},
        FaultCase{"call CAR Counter Reset 1\n", "test.txt:1: call Counter.Reset: takes no argument"},
        FaultCase{"set CAR Counter count \"many\"\n",
                  "test.txt:1: cannot set Counter.count: expected an integer"},
        FaultCase{"set CAR Counter target \"Nowhere\"\n",
                  "test.txt:1: cannot set Counter.target: no object named"},
        FaultCase{"expect field CAR Counter Levels[5].coins == 1\n",
                  "test.txt:1: Counter.Levels has 2 elements, no [5]"},
        FaultCase{"set CAR GameObject layer 40\n",
                  "test.txt:1: cannot set GameObject.layer: expected a layer from 0 to 31"},
        FaultCase{"click CAR\n", "test.txt:1: click: this build has no UI system"},
        FaultCase{"load 2\n", "test.txt:1: load: this build has no scene manager"},
        FaultCase{"key down W\n", "test.txt:1: key: this build has no input module"}));

TEST_F(ScenarioRunnerTest, ASingletonThatCannotBeMadeIsAFaultNotACrash) {
    world.Types().AddSingleton<Session>("Profile",
                                        []() -> Session* { throw std::logic_error("no settings store"); });
    // The name and the field are both known. Only making the object fails, and the exception's own
    // text ends the message.
    Play("expect singleton Profile CurrentLevel == 1\n");
    EXPECT_EQ(Fault(), "test.txt:1: the singleton Profile is not available: no settings store");
}

TEST_F(ScenarioRunnerTest, AFingerMustBeDownToMoveOrLift) {
    input.touch = [](int, const std::string&, float, float) {
    };
    Play("touch move 0 [1, 1]\n");
    EXPECT_EQ(Fault(), "test.txt:1: touch move: finger 0 is not down");
    Play("touch down 0 [1, 1]\ntouch down 0 [2, 2]\n");
    EXPECT_EQ(Fault(), "test.txt:2: touch down: finger 0 is down already");
}

} // namespace
} // namespace app
