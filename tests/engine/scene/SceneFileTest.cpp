/*
 * Feeds scene texts through reading, building and entering, then checks either the objects that
 * appear in the world or the message that refuses the file. The LoadText helper runs the three
 * steps in that order and stops at the first failure, so a refused file should leave both the
 * world and the lifecycle journal empty. Good files are checked field by field, for the order of
 * lifecycle calls and from disk. Bad files come as a table of short texts with the words their
 * message must contain. Assets such as materials are loaded before the scene that names them.
 */
#include "engine/scene/SceneFile.h"

#include "tests/engine/scene/SceneTestTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace scenetest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Reads, builds and enters `text` as the file "test.json".
bool LoadText(World& world, const std::string& text, std::string& error) {
    // A null scene means the text was refused, and `error` then says why; the build step below
    // reports through the same string.
    auto scene = SceneFile::FromText(world, text, "test.json", error);
    if (!scene)
        return false;
    // The built tree belongs to this list until it is moved into the world. If Build fails,
    // whatever it had put here is destroyed on return and the world is not touched.
    std::vector<std::unique_ptr<GameObject>> roots;
    if (!scene->Build(world, roots, error))
        return false;
    // Entering comes last, after everything that can refuse the file, so a scene goes in whole or
    // not at all.
    SceneFile::Enter(world, std::move(roots));
    return true;
}

// Rounds to three decimals so that results of rotation maths can be compared with ==. For example,
// 89.99998 becomes 90 and 0.0002 becomes 0. Values that were merely copied from the file are
// compared without it.
Vector3 Near(Vector3 v) {
    auto round = [](float f) {
        return std::round(f * 1000.0f) / 1000.0f;
    };
    return {round(v.x), round(v.y), round(v.z)};
}

// Boss comes first and names "door" and "meter", which stand later in the file, and also itself in
// "items", so references have to be resolved after all objects are known. The fractions 4.5 and
// 0.25 are exact in binary, which lets the tests compare floats directly.
const char* const SmallScene = R"({
  // Comments are allowed in content files.
  "name": "Small",
  "objects": [
    {"id": "boss", "name": "Boss", "tag": "GameController", "layer": 5, "position": [1, 2, 3],
     "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [{"type": "Holder", "title": "Level 1", "flag": true, "offset": [0, 1, 0],
                     "tint": [1, 0, 0], "target": "door", "gauge": "meter", "material": "Red",
                     "stats": {"speed": 4.5, "names": ["a", "b"]},
                     "levels": [{"speed": 1}, {"speed": 2, "names": ["x"]}],
                     "numbers": [3, 1, 4], "items": ["door", null, "boss"]}],
     "children": [
       {"id": "arm", "name": "Arm", "position": [0, 0, 1], "active": false}
     ]},
    {"id": "door", "name": "Door", "components": [{"type": "Probe", "label": "door"}]},
    {"id": "meter", "name": "Meter", "components": [{"type": "Gauge", "value": 0.25, "enabled": false}]}
  ]
})";

// Each test gets a new fixture object and with it a new world, so nothing loaded by one test is
// seen by another.
class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // SmallScene names the material Red, which in turn names the texture Bricks, so both must
        // be present before the scene loads. If this assertion fails, the test body is not run.
        ASSERT_TRUE(t.assets->LoadText(R"({"textures": [{"name": "Bricks", "width": 64}],
                                           "materials": [{"name": "Red", "texture": "Bricks"}]})",
                                       "assets.json", error))
            << error;
    }
    TestWorld t;
};

TEST_F(SceneFileTest, LoadsHierarchyTransformsAndEveryKindOfField) {
    std::string error;
    ASSERT_TRUE(LoadText(t.world, SmallScene, error)) << error;
    // Three and not four: Arm is a child of Boss and is not counted among the roots. The roots
    // keep the order of the file, which the indexes below rely on.
    ASSERT_EQ(t.world.Roots().size(), 3u);
    GameObject& boss = *t.world.Roots()[0];
    EXPECT_EQ(boss.Name(), "Boss");
    EXPECT_EQ(boss.FileId(), "boss");
    EXPECT_EQ(boss.Tag(), "GameController");
    EXPECT_EQ(boss.Layer(), 5);
    EXPECT_EQ(boss.GetTransform().Position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(boss.GetTransform().LocalScale(), (Vector3{2, 2, 2}));
    // The angle has passed through the transform's rotation, so it is rounded before the
    // comparison; position and scale above are expected back exactly.
    EXPECT_EQ(Near(boss.GetTransform().EulerAngles()), (Vector3{0, 90, 0}));

    ASSERT_EQ(boss.ChildCount(), 1);
    GameObject& arm = *boss.Child(0);
    EXPECT_EQ(arm.Name(), "Arm");
    // The file gives Arm no tag, so this is the default.
    EXPECT_EQ(arm.Tag(), "Untagged");
    EXPECT_FALSE(arm.ActiveSelf());
    // Local (0, 0, 1) under a parent turned 90 degrees and scaled 2: two units along +X.
    EXPECT_EQ(Near(arm.GetTransform().Position()), (Vector3{3, 2, 3}));

    auto* holder = boss.GetComponent<Holder>();
    // This must stop the test on failure, because the lines below go through the pointer.
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->title, "Level 1");
    EXPECT_TRUE(holder->flag);
    EXPECT_EQ(holder->offset, (Vector3{0, 1, 0}));
    EXPECT_EQ(holder->tint.r, 1.0f);
    // The file gives three numbers for the colour; the missing alpha is expected to be 1, fully
    // opaque.
    EXPECT_EQ(holder->tint.a, 1.0f);
    GameObject* door = t.world.Roots()[1].get();
    GameObject* meter = t.world.Roots()[2].get();
    EXPECT_EQ(holder->target.Get(), door) << "a reference forward in the file";
    EXPECT_EQ(holder->gauge.Get(), meter->GetComponent<Gauge>()) << "a component reference";
    EXPECT_EQ(holder->stats.speed, 4.5f);
    EXPECT_THAT(holder->stats.names, ElementsAre("a", "b"));
    ASSERT_EQ(holder->levels.size(), 2u);
    EXPECT_EQ(holder->levels[1].speed, 2.0f);
    EXPECT_THAT(holder->levels[1].names, ElementsAre("x"));
    EXPECT_THAT(holder->numbers, ElementsAre(3, 1, 4));
    ASSERT_EQ(holder->items.size(), 3u);
    EXPECT_EQ(holder->items[0].Get(), door);
    // A null in the list keeps its place as an empty reference, so the entries after it do not
    // move up.
    EXPECT_EQ(holder->items[1].Get(), nullptr);
    EXPECT_EQ(holder->items[2].Get(), &boss);
    ASSERT_NE(holder->material.Get(), nullptr);
    EXPECT_EQ(holder->material->Name(), "Red");
    // Follows two links made by name, from the component to the material and from there to the
    // texture; 64 is the width given in SetUp.
    EXPECT_EQ(holder->material->texture->width, 64);

    // "enabled" stands among the component's fields in the file but sets the state of the
    // component itself.
    EXPECT_FALSE(meter->GetComponent<Gauge>()->Enabled());
    EXPECT_EQ(meter->GetComponent<Gauge>()->value, 0.25f);
}

TEST_F(SceneFileTest, AllCreationStepsAndOnEnableRunInHierarchyOrderBeforeAnyStart) {
    std::string error;
    ASSERT_TRUE(LoadText(t.world, R"({"name": "Order", "objects": [
        {"id": "a", "name": "A", "components": [{"type": "Probe", "label": "a"}],
         "children": [{"id": "a1", "name": "A1", "components": [{"type": "Probe", "label": "a1"}]},
                      {"id": "a2", "name": "A2", "active": false,
                       "components": [{"type": "Probe", "label": "a2"}]}]},
        {"id": "b", "name": "B", "components": [{"type": "Probe", "label": "b"},
                                                {"type": "Probe", "label": "b-off", "enabled": false}]}
    ]})",
                         error))
        << error;
    // The journal is not cleared between loading and this frame, so the list below holds the calls
    // made on entering, followed by the starts made by the frame.
    t.Frame();
    // A parent comes before its children, and the whole tree of A before B. The disabled "b-off"
    // still gets Awake but neither OnEnable nor Start, while a2, on an inactive object, gets
    // nothing yet.
    EXPECT_THAT(t.journal->lines, ElementsAre("Awake a", "OnEnable a", "Awake a1", "OnEnable a1", "Awake b",
                                              "OnEnable b", "Awake b-off", "Start a", "Start a1", "Start b"));

    // The inactive object's creation step waits for its activation; its start for the next frame.
    t.journal->lines.clear();
    // The calls are expected as soon as SetActive returns, before another frame has run.
    t.world.FindAnyByName("A2")->SetActive(true);
    EXPECT_THAT(t.journal->lines, ElementsAre("Awake a2", "OnEnable a2"));
    t.Frame();
    // The list still begins with the two activation lines because the journal was not cleared
    // again; Start is the one line the frame added.
    EXPECT_THAT(t.journal->lines, ElementsAre("Awake a2", "OnEnable a2", "Start a2"));
}

TEST_F(SceneFileTest, ReadsAFileFromDisk) {
    TempDir dir;
    const auto file = dir.Write("small.json", SmallScene);
    std::string error;
    // Load does the whole path by itself, from reading to entering, so the three roots are there
    // with no further call.
    ASSERT_TRUE(SceneFile::Load(t.world, file, error)) << error;
    EXPECT_EQ(t.world.Roots().size(), 3u);
    EXPECT_FALSE(SceneFile::Load(t.world, dir.Path() / "missing.json", error));
    EXPECT_THAT(error, HasSubstr("missing.json: cannot open the file"));
}

// `what` is printed with each failed check, so a failure in the table can be traced to its row.
struct BadScene {
    const char* what;
    std::string text;
    std::vector<std::string> words; // each must be in the message
};

// The objects are raw JSON, and the caller writes the commas between them. The wrapper itself is
// valid, so a refusal comes from what is passed in.
std::string Objects(const std::string& objects) {
    return R"({"name": "Bad", "objects": [)" + objects + "]}";
}

class BadSceneTest : public ::testing::TestWithParam<BadScene> {};

TEST_P(BadSceneTest, IsRefusedWholeWithAClearMessage) {
    TestWorld t;
    std::string error;
    // Red must exist here for the misspelt "Rde" to be answered with a suggestion; without the
    // material that row would fail.
    ASSERT_TRUE(t.assets->LoadText(R"({"materials": [{"name": "Red"}]})", "assets.json", error)) << error;
    const BadScene& c = GetParam();
    // LoadText reports a refusal from reading and from building alike, so a row does not have to
    // say which step should catch it.
    EXPECT_FALSE(LoadText(t.world, c.text, error)) << c.what;
    // The words are looked for one by one, so their order in the message is not checked.
    for (const auto& word : c.words)
        EXPECT_THAT(error, HasSubstr(word)) << c.what;
    EXPECT_TRUE(t.world.Roots().empty()) << c.what << ": nothing enters the world";
    // The journal has to be empty as well as the world: a component that was created and then
    // thrown away would leave the roots empty but could still have run Awake.
    EXPECT_TRUE(t.journal->lines.empty()) << c.what << ": no lifecycle ran";
}

// A good object used beside bad ones. Its id is the near match for "dor", and it carries a Probe
// but no Gauge, which the row about a component reference needs.
const std::string Door = R"({"id": "door", "name": "Door", "components": [{"type": "Probe"}]})";

// Most rows hold one slip, so the expected words can be tied to it. The syntax error lacks a comma
// on the fourth line of its text, hence "test.json:4:". The count 3000000000 is above 2147483647,
// the largest signed 32-bit integer. Layers 40 and -1 lie on either side of the range 0 to 31. The
// row with two bad objects expects a word from both, so checking must go on after the first
// problem.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    ::testing::Values(
        BadScene{"syntax error",
                 "{\n  \"name\": \"Bad\",\n  \"objects\": [\n    {\"id\": \"a\" \"name\": \"A\"}\n  ]\n}",
                 {"test.json:4:", "bad JSON"}},
        BadScene{"key twice",
                 Objects(R"({"id": "a", "name": "A", "layer": 1, "layer": 2})"),
                 {"test.json", "\"layer\" is given twice"}},
        BadScene{"no name", R"({"objects": []})", {"test.json", "has no \"name\""}},
        BadScene{"unknown top-level key",
                 R"({"name": "Bad", "objects": [], "object": []})",
                 {"unknown key \"object\""}},
        BadScene{"missing id", Objects(R"({"name": "A"})"), {"test.json", "objects[0] (A)", "has no \"id\""}},
        BadScene{"duplicate id",
                 Objects(R"({"id": "a", "name": "A"}, {"id": "a", "name": "B"})"),
                 {"object \"a\" (B)", "the id \"a\" is used twice", "first by object \"a\" (A)"}},
        BadScene{"id with a slash", Objects(R"({"id": "a/b", "name": "A"})"), {"without '/'"}},
        BadScene{"object without name", Objects(R"({"id": "a"})"), {"object \"a\"", "has no \"name\""}},
        BadScene{"unknown object key",
                 Objects(R"({"id": "a", "name": "A", "postion": [0, 0, 0]})"),
                 {"object \"a\" (A)", "unknown key \"postion\"", "did you mean \"position\""}},
        BadScene{"layer out of range",
                 Objects(R"({"id": "a", "name": "A", "layer": 40})"),
                 {"object \"a\" (A)", "\"layer\" must be an integer from 0 to 31", "40"}},
        BadScene{"layer not an integer",
                 Objects(R"({"id": "a", "name": "A", "layer": "UI"})"),
                 {"\"layer\" must be an integer", "\"UI\""}},
        BadScene{"short position",
                 Objects(R"({"id": "a", "name": "A", "position": [1, 2]})"),
                 {"object \"a\" (A)", "\"position\"", "[x, y, z]"}},
        BadScene{"active not a flag",
                 Objects(R"({"id": "a", "name": "A", "active": 1})"),
                 {"\"active\" must be true or false"}},
        BadScene{"unknown component type",
                 Objects(R"({"id": "a", "name": "A", "components": [{"type": "Prob"}]})"),
                 {"object \"a\" (A)", "component Prob", "unknown component type", "did you mean \"Probe\""}},
        BadScene{"component without type",
                 Objects(R"({"id": "a", "name": "A", "components": [{"label": "x"}]})"),
                 {"object \"a\" (A), components[0]", "has no \"type\""}},
        BadScene{
            "unknown field",
            Objects(R"({"id": "a", "name": "A", "components": [{"type": "Gauge", "valeu": 1}]})"),
            {"object \"a\" (A)", "component Gauge", "unknown field \"valeu\"", "did you mean \"value\""}},
        BadScene{"wrong value type",
                 Objects(R"({"id": "a", "name": "A", "components": [{"type": "Gauge", "value": "fast"}]})"),
                 {"test.json: object \"a\" (A), component Gauge, field \"value\"", "expected a number",
                  "\"fast\""}},
        BadScene{
            "integer out of range",
            Objects(R"({"id": "a", "name": "A", "components": [{"type": "Gauge", "count": 3000000000}]})"),
            {"field \"count\"", "32-bit"}},
        BadScene{"read-only field",
                 Objects(R"({"id": "a", "name": "A", "components": [{"type": "Holder", "total": 3}]})"),
                 {"component Holder, field \"total\"", "read-only"}},
        BadScene{
            "dangling reference",
            Objects(R"({"id": "a", "name": "A", "components": [{"type": "Holder", "target": "dor"}]}, )" +
                    Door),
            {"object \"a\" (A), component Holder, field \"target\"", "no object with id \"dor\" in test.json",
             "did you mean \"door\""}},
        BadScene{"reference of the wrong kind",
                 Objects(R"({"id": "a", "name": "A", "components": [{"type": "Holder", "target": 7}]})"),
                 {"field \"target\"", "expected an object id"}},
        BadScene{
            "component reference to an object without it",
            Objects(R"({"id": "a", "name": "A", "components": [{"type": "Holder", "gauge": "door"}]}, )" +
                    Door),
            {"field \"gauge\"", "object \"door\" has no Gauge"}},
        BadScene{
            "record with an unknown field",
            Objects(R"({"id": "a", "name": "A", "components": [{"type": "Holder", "stats": {"sped": 1}}]})"),
            {"field \"stats\"", "Stats has no field 'sped'"}},
        BadScene{
            "bad array element",
            Objects(R"({"id": "a", "name": "A", "components": [{"type": "Holder", "numbers": [1, "x"]}]})"),
            {"field \"numbers\"", "[1]", "expected an integer"}},
        BadScene{
            "unknown asset",
            Objects(R"({"id": "a", "name": "A", "components": [{"type": "Holder", "material": "Rde"}]})"),
            {"field \"material\"", "no material named \"Rde\"", "did you mean \"Red\""}},
        BadScene{"unknown template",
                 Objects(R"({"id": "a", "template": "Turret"})"),
                 {"object \"a\"", "no template named \"Turret\""}},
        BadScene{"overrides without a template",
                 Objects(R"({"id": "a", "name": "A", "overrides": {}})"),
                 {"\"overrides\" only goes with \"template\""}},
        BadScene{"problem in a child",
                 Objects(R"({"id": "a", "name": "A", "children": [{"id": "c", "name": "C", "layer": -1}]})"),
                 {"object \"c\" (C)", "\"layer\""}},
        BadScene{"every problem listed",
                 Objects(R"({"id": "a", "name": "A", "components": [{"type": "Nope"}]},
                            {"id": "b", "name": "B", "components": [{"type": "Gauge", "size": 1}]})"),
                 {"component Nope", "unknown field \"size\""}},
        BadScene{
            "a good object does not enter when another is bad",
            Objects(Door + R"(, {"id": "b", "name": "B", "components": [{"type": "Gauge", "value": []}]})"),
            {"object \"b\" (B), component Gauge, field \"value\""}}),
    CaseName<BadScene>);

// A type's whole-value check runs once the file has set its fields; its problems refuse the
// file with the object and component named, like a bad field.
TEST(SceneFileCheckTest, AComponentCheckedWholeRefusesTheFileNamingWhere) {
    TestWorld t;
    // Builds a scene with one Span component but never enters it. The tree dies with the local
    // list, so both calls can use the same world and the same id "s".
    const auto build = [&t](const std::string& fields, std::string& error) {
        auto scene =
            SceneFile::FromText(t.world,
                                R"({"name": "S", "objects": [{"id": "s", "name": "Range", "components": [
                                               {"type": "Span", )" +
                                    fields + R"(}]}]})",
                                "span.json", error);
        std::vector<std::unique_ptr<GameObject>> roots;
        // Build is tried when the text was read, and it may add the failure itself; the lambda
        // gives one yes or no for both steps.
        return scene && scene->Build(t.world, roots, error);
    };
    std::string error;
    EXPECT_TRUE(build(R"("low": 1, "high": 2)", error)) << error;
    // Both numbers are valid on their own and just the pair is wrong, 3 above 2, so no check of a
    // single field could find it.
    EXPECT_FALSE(build(R"("low": 3, "high": 2)", error));
    EXPECT_THAT(error,
                ::testing::HasSubstr(
                    "span.json: object \"s\" (Range), component Span, field \"low\": 3 lies above high 2"));
}

} // namespace
} // namespace scenetest
