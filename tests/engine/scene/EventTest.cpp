/*
 * Loads a scene whose button carries a list of event bindings, invokes the event and checks the
 * gauge that the bindings call. Load builds the scene from ButtonScene and enters it into the
 * fixture's world; Click and Meter then find the two components by object name. Calls that fail
 * while running are looked for in the world's log, since Invoke goes on to the next binding.
 * Bindings that cannot work at all are refused earlier, when the scene is built, and have their
 * own table of cases.
 */
#include "engine/scene/Event.h"

#include "engine/scene/SceneFile.h"
#include "tests/engine/scene/SceneTestTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace scenetest {
namespace {

using ::testing::HasSubstr;

// A button object whose Holder carries `bindings` as its onClick, and a gauge to call.
std::string ButtonScene(const std::string& bindings) {
    // The ids are in small letters and the names are capitalised, so the tests can tell which one
    // is used: bindings refer to ids, while lookups in the world and log messages use names. The
    // gauge starts with a value and count of 1, which makes a reset visible.
    return R"({"name": "UI", "objects": [
        {"id": "button", "name": "Button", "components": [{"type": "Holder", "onClick": )" +
           bindings + R"(}]},
        {"id": "meter", "name": "Meter", "components": [{"type": "Gauge", "value": 1, "count": 1}]},
        {"id": "probe", "name": "Probe", "components": [{"type": "Probe"}]}]})";
}

class EventTest : public ::testing::Test {
protected:
    // Returns false with the message in error when the text or the build is refused; the world is
    // then left without the scene.
    bool Load(const std::string& bindings, std::string& error) {
        auto scene = SceneFile::FromText(t.world, ButtonScene(bindings), "ui.json", error);
        if (!scene)
            return false;
        std::vector<std::unique_ptr<GameObject>> roots;
        if (!scene->Build(t.world, roots, error))
            return false;
        SceneFile::Enter(t.world, std::move(roots));
        return true;
    }
    // Looks the component up anew on each call, so no reference is kept across a change in the
    // world.
    Event& Click() { return Must<Holder>(t.world.Find("Button")).onClick; }
    Gauge& Meter() { return Must<Gauge>(t.world.Find("Meter")); }

    TestWorld t;
};

TEST_F(EventTest, CallsBindingsInOrderWithFixedAndCallersArguments) {
    std::string error;
    ASSERT_TRUE(Load(R"([{"target": "meter", "component": "Gauge", "operation": "Reset"},
                        {"target": "meter", "component": "Gauge", "operation": "SetValue", "arg": 0.5},
                        {"target": "meter", "component": "Gauge", "operation": "Add"}])",
                     error))
        << error;
    const Event& click = Click();
    ASSERT_EQ(click.bindings.size(), 3u);
    // A binding with an "arg" always passes that value. One without it, on an operation that takes
    // a value, is dynamic and passes on what the caller gives to Invoke.
    EXPECT_FALSE(click.bindings[1].dynamic);
    EXPECT_TRUE(click.bindings[2].dynamic) << "no arg on an operation that takes one";
    EXPECT_EQ(click.bindings[1].label, "Meter/Gauge.SetValue");

    // Reset clears the gauge, SetValue stores its fixed 0.5 and Add puts the caller's 3 on a count
    // of 0.
    click.Invoke(t.world, Json(3));
    EXPECT_EQ(Meter().value, 0.5f);
    EXPECT_EQ(Meter().count, 3);
    // Changes the value in between, so the 0.5 found after the second call must have been written
    // by that call.
    Meter().value = 9;
    click.Invoke(t.world, Json(4));
    EXPECT_EQ(Meter().value, 0.5f) << "the fixed argument again";
    EXPECT_EQ(Meter().count, 4) << "reset first, then the caller's value";
}

TEST_F(EventTest, AFailingCallIsLoggedAndTheNextBindingStillRuns) {
    std::string error;
    ASSERT_TRUE(Load(R"([{"target": "meter", "component": "Gauge", "operation": "Fail"},
                        {"target": "meter", "component": "Gauge", "operation": "Add"},
                        {"target": "meter", "component": "Gauge", "operation": "SetValue", "arg": 2}])",
                     error))
        << error;
    // Invoked without a value: Fail stops with its own message, Add stops because it needs the
    // caller's value, and SetValue still runs with its fixed 2. The count stays at its starting 1.
    Click().Invoke(t.world);
    EXPECT_TRUE(t.world.Log().Contains("event call Fail of Gauge on 'Meter' stopped: gauge jammed"));
    EXPECT_TRUE(
        t.world.Log().Contains("event call Add of Gauge on 'Meter' stopped: it takes the caller's value"));
    EXPECT_EQ(Meter().value, 2.0f);
    EXPECT_EQ(Meter().count, 1);

    // A value is given this time but it is a string, so Add is stopped by the conversion and the
    // count is again unchanged.
    Click().Invoke(t.world, Json("many"));
    EXPECT_TRUE(t.world.Log().Contains("the value does not fit: expected an integer"));
    EXPECT_EQ(Meter().count, 1);
}

TEST_F(EventTest, ABindingToADestroyedComponentIsSkipped) {
    std::string error;
    ASSERT_TRUE(Load(R"([{"target": "meter", "component": "Gauge", "operation": "Reset"}])", error)) << error;
    t.world.Destroy(t.world.Find("Meter"));
    // Lets a frame pass after Destroy, so that the event is invoked with its target already gone.
    // The binding then logs its label, as there is no component left to ask.
    t.Frame();
    Click().Invoke(t.world);
    EXPECT_TRUE(t.world.Log().Contains("event call Meter/Gauge.Reset skipped: its target is gone"));
}

TEST_F(EventTest, ReadsBackAsTheBindingList) {
    std::string error;
    ASSERT_TRUE(Load(R"([{"target": "meter", "component": "Gauge", "operation": "SetValue", "arg": 0.25},
                        {"target": "meter", "component": "Gauge", "operation": "Add"}])",
                     error))
        << error;
    // The list read back gives the target by the object's name, "Meter", and not by the id written
    // in the scene. A dynamic binding comes back without an "arg".
    const Json got = FieldCodec<Event>::Get(Click());
    EXPECT_EQ(got,
              Json::parse(R"([{"target": "Meter", "component": "Gauge", "operation": "SetValue", "arg": 0.25},
                                   {"target": "Meter", "component": "Gauge", "operation": "Add"}])"));
}

// The list is spread over the parameters in order, 0.25 to the value and 7 to the count, and is
// read back as the same list.
TEST_F(EventTest, AnOperationWithSeveralArgumentsTakesThemAsAList) {
    std::string error;
    ASSERT_TRUE(
        Load(R"([{"target": "meter", "component": "Gauge", "operation": "Set", "arg": [0.25, 7]}])", error))
        << error;
    Click().Invoke(t.world);
    EXPECT_EQ(Meter().value, 0.25f);
    EXPECT_EQ(Meter().count, 7);
    EXPECT_EQ(FieldCodec<Event>::Get(Click())[0]["arg"], Json::parse("[0.25, 7]"));
}

// One refused binding list: its label, the JSON placed in onClick, and the parts expected in the
// message.
struct BadBinding {
    const char* what;
    std::string bindings;
    std::vector<std::string> words;
};

class BadBindingTest : public ::testing::TestWithParam<BadBinding> {};

TEST_P(BadBindingTest, IsRefusedAtLoad) {
    TestWorld t;
    const BadBinding& c = GetParam();
    std::string error;
    auto scene = SceneFile::FromText(t.world, ButtonScene(c.bindings), "ui.json", error);
    // The scene text itself must parse: bindings are checked during Build, when the objects and
    // components they name can be looked up.
    ASSERT_NE(scene, nullptr) << error;
    std::vector<std::unique_ptr<GameObject>> roots;
    EXPECT_FALSE(scene->Build(t.world, roots, error)) << c.what;
    // Each message starts with the path to the field that holds the bindings, so the cases list
    // only what follows it.
    EXPECT_THAT(error, HasSubstr("ui.json: object \"button\" (Button), component Holder, field \"onClick\""))
        << c.what;
    for (const auto& word : c.words)
        EXPECT_THAT(error, HasSubstr(word)) << c.what;
}

// Bindings are counted from zero in the messages, so "[1]" is the second, but the arguments of an
// operation are counted from one: in [0.5, 1.5] the 1.5 is "argument 2". Leaving out "arg" is
// allowed for an operation with one argument, which becomes dynamic, but not for Set with its two.
// A misspelt id, operation or key brings a suggestion of the closest known word.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBindingTest,
    ::testing::Values(
        BadBinding{"not a list",
                   R"({"target": "meter"})",
                   {"expected a list of {target, component, operation, arg}"}},
        BadBinding{"missing target object",
                   R"([{"target": "metre", "component": "Gauge", "operation": "Reset"}])",
                   {"[0]: target: no object with id \"metre\"", "did you mean \"meter\""}},
        BadBinding{"binding without an operation",
                   R"([{"target": "meter", "component": "Gauge"}])",
                   {"[0]: has no \"operation\""}},
        BadBinding{"object without the component",
                   R"([{"target": "meter", "component": "Gauge", "operation": "Reset"},
                       {"target": "probe", "component": "Gauge", "operation": "Reset"}])",
                   {"[1]: object \"probe\" (Probe) has no component Gauge (it has Probe)"}},
        BadBinding{"unknown operation",
                   R"([{"target": "meter", "component": "Gauge", "operation": "Rest"}])",
                   {"Gauge has no operation \"Rest\"", "did you mean \"Reset\""}},
        BadBinding{"argument of the wrong type",
                   R"([{"target": "meter", "component": "Gauge", "operation": "SetValue", "arg": "half"}])",
                   {"\"arg\" of Meter/Gauge.SetValue", "expected a number"}},
        BadBinding{"argument to an operation without one",
                   R"([{"target": "meter", "component": "Gauge", "operation": "Reset", "arg": 1}])",
                   {"\"arg\" of Meter/Gauge.Reset", "takes no argument"}},
        BadBinding{"several arguments left out",
                   R"([{"target": "meter", "component": "Gauge", "operation": "Set"}])",
                   {"Meter/Gauge.Set takes 2 arguments (number, integer): give them in \"arg\" as a list"}},
        BadBinding{
            "too few arguments",
            R"([{"target": "meter", "component": "Gauge", "operation": "Set", "arg": [0.5]}])",
            {"\"arg\" of Meter/Gauge.Set: takes 2 arguments (number, integer), given as a list of 2 values"}},
        BadBinding{"an argument of the wrong type",
                   R"([{"target": "meter", "component": "Gauge", "operation": "Set", "arg": [0.5, 1.5]}])",
                   {"\"arg\" of Meter/Gauge.Set: argument 2: expected an integer, got number 1.5"}},
        BadBinding{"unknown key",
                   R"([{"target": "meter", "component": "Gauge", "operation": "Reset", "args": 1}])",
                   {"unknown key \"args\"", "did you mean \"arg\""}}),
    CaseName<BadBinding>);

} // namespace
} // namespace scenetest
