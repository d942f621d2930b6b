/*
 * Checks that templates are copied into a world correctly, both directly through Instantiate and
 * as placements inside a scene text. The templates are added to the asset library first, because
 * scenes and other templates refer to them by name. Direct copies are checked for position,
 * references, hook order and errors; scene placements also for overrides and for ids that reach
 * into a copy. The table at the end feeds faulty placements through the same loading steps and
 * looks for the expected words in the error.
 */
#include "engine/scene/Template.h"

#include "engine/scene/SceneFile.h"
#include "tests/engine/scene/SceneTestTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace scenetest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Rounds to three decimals so that values can be compared with ==. Angles read back from a
// quaternion and positions worked out through a parent carry small float errors: 89.99997 becomes
// 90.
Vector3 Near(Vector3 v) {
    auto round = [](float f) {
        return std::round(f * 1000.0f) / 1000.0f;
    };
    return {round(v.x), round(v.y), round(v.z)};
}

// A turret: its root points at its own head, which carries the gauge.
const char* const Turret = R"({
  "id": "base", "name": "Turret", "tag": "Turret",
  "components": [{"type": "Holder", "target": "head", "gauge": "head", "items": ["base", "head"]},
                 {"type": "Probe", "label": "turret"}],
  "children": [{"id": "head", "name": "Head", "position": [0, 1, 0],
                "components": [{"type": "Gauge", "value": 2}, {"type": "Probe", "label": "head"}]}]
})";

class TemplateTest : public ::testing::Test {
protected:
    // The name is what scenes and fields use to find the template, while name + ".json" is the
    // source that error messages begin with, as in "Broken.json: ...". The library owns the
    // template, so the returned reference lives as long as t.
    const Template& AddTemplate(const std::string& name, const std::string& text) {
        std::string error;
        auto made = std::make_unique<Template>(name, Json::parse(text), name + ".json");
        Asset* added = t.assets->Add(Template::AssetKind, std::move(made), error);
        EXPECT_NE(added, nullptr) << error;
        return static_cast<const Template&>(*added);
    }
    // Runs the stages in order: read the text, build the objects, then enter them into the world.
    // Roots stay in a local list until the build has succeeded, so after a failure they are
    // dropped here and never entered; error then says why.
    bool Load(const std::string& text, std::string& error) {
        auto scene = SceneFile::FromText(t.world, text, "scene.json", error);
        if (!scene)
            return false;
        std::vector<std::unique_ptr<GameObject>> roots;
        if (!scene->Build(t.world, roots, error))
            return false;
        SceneFile::Enter(t.world, std::move(roots));
        return true;
    }
    TestWorld t;
};

TEST_F(TemplateTest, CopiesAtAPositionAndRotationWithReferencesIntoTheCopy) {
    const Template& turret = AddTemplate("Turret", Turret);
    GameObject& first = Instantiate(t.world, turret, {10, 0, 0}, Quaternion::Euler(0, 90, 0));
    GameObject& second = Instantiate(t.world, turret, {-5, 0, 2}, Quaternion::Identity());

    EXPECT_EQ(first.Name(), "Turret");
    EXPECT_EQ(first.Tag(), "Turret");
    EXPECT_EQ(first.GetTransform().Position(), (Vector3{10, 0, 0}));
    EXPECT_EQ(Near(first.GetTransform().EulerAngles()), (Vector3{0, 90, 0}));
    // The head sits at (0, 1, 0) under the root. The root's turn is about the y axis and leaves
    // that offset alone, so it ends at (10, 0, 0) + (0, 1, 0) = (10, 1, 0).
    EXPECT_EQ(Near(first.Child(0)->GetTransform().Position()), (Vector3{10, 1, 0}));
    EXPECT_EQ(second.GetTransform().Position(), (Vector3{-5, 0, 2}));

    // Checking both copies shows that references lead into the copy that holds them and not into
    // the other one. The id "head" yields the object for target but its Gauge for gauge, according
    // to the type of the field.
    for (GameObject* copy : {&first, &second}) {
        auto& holder = Must<Holder>(copy);
        GameObject* head = copy->Child(0);
        EXPECT_EQ(holder.target.Get(), head);
        EXPECT_EQ(holder.gauge.Get(), &Must<Gauge>(head));
        EXPECT_EQ(holder.items[0].Get(), copy);
        EXPECT_EQ(Must<Gauge>(head).value, 2.0f);
    }
    // Copies do not share state.
    Must<Gauge>(first.Child(0)).value = 7;
    EXPECT_EQ(Must<Gauge>(second.Child(0)).value, 2.0f);
}

TEST_F(TemplateTest, ACopyGetsItsCreationStepsAtOnceAndStartsNextFrame) {
    const Template& turret = AddTemplate("Turret", Turret);
    Instantiate(t.world, turret, {}, Quaternion::Identity());
    // Each object gets Awake and OnEnable together, parent before child, and all within the
    // Instantiate call. Start is absent until a frame has run.
    EXPECT_THAT(t.journal->lines,
                ElementsAre("Awake turret", "OnEnable turret", "Awake head", "OnEnable head"));
    t.Frame();
    EXPECT_THAT(t.journal->lines, ElementsAre("Awake turret", "OnEnable turret", "Awake head",
                                              "OnEnable head", "Start turret", "Start head"));
}

TEST_F(TemplateTest, UnderAParentThePositionAndRotationStayInWorldSpace) {
    const Template& turret = AddTemplate("Turret", Turret);
    GameObject& parent = t.world.CreateObject("Parent");
    // The parent is moved and turned before the copy is made, so a position or rotation taken as
    // local would give other numbers than the ones expected below.
    parent.GetTransform().SetPosition({1, 2, 3});
    parent.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject& copy = Instantiate(t.world, turret, {5, 0, 0}, Quaternion::Euler(0, 180, 0), &parent);
    EXPECT_EQ(copy.Parent(), &parent);
    EXPECT_EQ(Near(copy.GetTransform().Position()), (Vector3{5, 0, 0}));
    // The parent is already turned by 90 degrees, so a world angle of 180 means the copy's own
    // local turn is the remaining 90.
    EXPECT_EQ(Near(copy.GetTransform().EulerAngles()), (Vector3{0, 180, 0}));
}

TEST_F(TemplateTest, ABadTemplateThrowsWithTheFullMessageAndIsLoggedUnderTheGuard) {
    // Adding the template succeeds although its value is of the wrong type; the error comes up
    // only when a copy is made.
    const Template& broken =
        AddTemplate("Broken", R"({"id": "r", "name": "R", "components": [{"type": "Gauge", "value": "x"}]})");
    try {
        Instantiate(t.world, broken, {}, Quaternion::Identity());
        // Reached only if nothing was thrown, so a copy that wrongly succeeds cannot pass
        // unnoticed.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("Broken.json: object \"r\" (R), component Gauge, field \"value\""));
        EXPECT_THAT(e.what(), HasSubstr("expected a number"));
    }
    // The failed copy must leave nothing behind in the world.
    EXPECT_TRUE(t.world.Roots().empty());
    // The guard catches the same exception and logs it, so it does not reach the test. With
    // nullptr as the first argument, the expected line says "of engine".
    t.world.Guard(nullptr, "PowerEffect", [&] { Instantiate(t.world, broken, {}, Quaternion::Identity()); });
    EXPECT_TRUE(
        t.world.Log().Contains("PowerEffect of engine stopped: template \"Broken\" cannot be copied"));
}

TEST_F(TemplateTest, AComponentHoldsATemplateByName) {
    // Has to come before Load, because the "prefab" field is resolved by template name while the
    // scene is built. The name is "Turret", not the id "base" of its root.
    AddTemplate("Turret", Turret);
    std::string error;
    ASSERT_TRUE(Load(R"({"name": "S", "objects": [{"id": "spawner", "name": "Spawner",
                          "components": [{"type": "Holder", "prefab": "Turret"}]}]})",
                     error))
        << error;
    auto& holder = Must<Holder>(t.world.Roots()[0].get());
    ASSERT_NE(holder.prefab.Get(), nullptr);
    GameObject& copy = Instantiate(t.world, *holder.prefab, {0, 0, 4}, Quaternion::Identity());
    EXPECT_EQ(copy.Name(), "Turret");
    // The spawner and the copy: without a parent, a copy becomes a root of its own.
    EXPECT_EQ(t.world.Roots().size(), 2u);
}

TEST_F(TemplateTest, AScenePlacesCopiesWithOverridesAndReachesInsideThem) {
    // In the scene below, "components" and "children" on a placement add to the copy, while
    // "overrides" changes what the template already has, keyed by the ids inside it.
    AddTemplate("Turret", Turret);
    std::string error;
    ASSERT_TRUE(Load(R"({"name": "S", "objects": [
        {"id": "t1", "template": "Turret", "position": [5, 0, 0], "name": "North Turret",
         "components": [{"type": "Probe", "label": "extra"}],
         "children": [{"id": "flag", "name": "Flag"}],
         "overrides": {"head": {"name": "Big Head", "position": [0, 3, 0],
                                "components": [{"type": "Gauge", "value": 9}]}}},
        {"id": "t2", "template": "Turret"},
        {"id": "aim", "name": "Aim", "components": [{"type": "Holder", "target": "t1/head", "gauge": "t2/head",
                                                      "items": ["t1", "t1/base", "flag"]}]}
    ]})",
                     error))
        << error;
    // Sizes are asserted, not just expected, because the lines that follow index into these lists.
    ASSERT_EQ(t.world.Roots().size(), 3u);
    GameObject& t1 = *t.world.Roots()[0];
    GameObject& t2 = *t.world.Roots()[1];
    EXPECT_EQ(t1.Name(), "North Turret");
    // The placement's id takes the place of the root's own id "base".
    EXPECT_EQ(t1.FileId(), "t1");
    EXPECT_EQ(t1.GetTransform().Position(), (Vector3{5, 0, 0}));
    EXPECT_EQ(t2.Name(), "Turret");
    ASSERT_EQ(t1.ChildCount(), 2);
    GameObject& head1 = Must(t1.Child(0));
    EXPECT_EQ(head1.Name(), "Big Head");
    // The override replaces the head's local (0, 1, 0) with (0, 3, 0), and the placement at (5, 0,
    // 0) moves it to (5, 3, 0).
    EXPECT_EQ(head1.GetTransform().Position(), (Vector3{5, 3, 0}));
    EXPECT_EQ(Must<Gauge>(&head1).value, 9.0f);
    EXPECT_EQ(Must<Gauge>(t2.Child(0)).value, 2.0f) << "the other copy keeps the template's value";
    // Children added by the scene come after the template's own, so the head stays child 0.
    EXPECT_EQ(Must(t1.Child(1)).Name(), "Flag");
    // The extra Probe is a second component beside the template's one, not a change to it.
    ASSERT_EQ(t1.GetComponents<Probe>().size(), 2u);
    EXPECT_EQ(t1.GetComponents<Probe>()[1]->label, "extra");

    EXPECT_EQ(Must<Holder>(&t1).target.Get(), &head1) << "the template's own reference";
    auto& aim = Must<Holder>(t.world.Roots()[2].get());
    EXPECT_EQ(aim.target.Get(), &head1);
    EXPECT_EQ(aim.gauge.Get(), &Must<Gauge>(t2.Child(0)));
    ASSERT_EQ(aim.items.size(), 3u);
    EXPECT_EQ(aim.items[0].Get(), &t1);
    // "t1" and "t1/base" both lead to the root of the copy. "flag" needs no prefix, because that
    // object belongs to the scene and not to the template.
    EXPECT_EQ(aim.items[1].Get(), &t1);
    EXPECT_EQ(aim.items[2].Get(), t1.Child(1));
}

// Follows the barrel through two levels. Gun sets its value to 1, Tank's override makes it 5, and
// the scene's override changes only the name, so 5 has to survive. The path grows by one placement
// id per level: "barrel" in Gun, "main/barrel" in Tank and "tank/main/barrel" in the scene. The
// root ids "gun" and "hull" do not appear in it.
TEST_F(TemplateTest, TemplatesNestAndTheirInnerIdsChain) {
    AddTemplate("Gun", R"({"id": "gun", "name": "Gun", "children": [
        {"id": "barrel", "name": "Barrel", "components": [{"type": "Gauge", "value": 1}]}]})");
    AddTemplate("Tank", R"({"id": "hull", "name": "Tank", "children": [
        {"id": "main", "template": "Gun", "overrides": {"barrel": {"components": [{"type": "Gauge", "value": 5}]}}}],
        "components": [{"type": "Holder", "gauge": "main/barrel"}]})");
    std::string error;
    ASSERT_TRUE(Load(R"({"name": "S", "objects": [
        {"id": "tank", "template": "Tank", "overrides": {"main/barrel": {"name": "Long Barrel"}}},
        {"id": "aim", "name": "Aim", "components": [{"type": "Holder", "target": "tank/main/barrel"}]}]})",
                     error))
        << error;
    GameObject& tank = *t.world.Roots()[0];
    GameObject& barrel = Must(Must(tank.Child(0)).Child(0));
    EXPECT_EQ(barrel.Name(), "Long Barrel");
    EXPECT_EQ(Must<Gauge>(&barrel).value, 5.0f);
    // Tank's own reference "main/barrel" must lead to the same barrel that the scene reaches by
    // the longer path.
    EXPECT_EQ(Must<Holder>(&tank).gauge.Get(), &Must<Gauge>(&barrel));
    EXPECT_EQ(Must<Holder>(t.world.Roots()[1].get()).target.Get(), &barrel);
}

// One faulty scene: objects is the text that goes between the brackets of the scene's "objects"
// list, and every entry of words must occur in the error.
struct BadPlacement {
    const char* what;
    std::string objects;
    std::vector<std::string> words;
};

class BadPlacementTest : public ::testing::TestWithParam<BadPlacement> {};

TEST_P(BadPlacementTest, IsRefusedWithAClearMessage) {
    TestWorld t;
    std::string error;
    // All three are accepted by the library, even the one that places itself and the one with an
    // unknown component type. Their faults show only when a scene places them.
    for (auto [name, text] :
         {std::pair{"Turret", Turret},
          std::pair{"Loop", R"({"id": "r", "name": "R", "children": [{"id": "l", "template":
                                                   "Loop"}]})"},
          std::pair{"Broken", R"({"id": "r", "name": "R", "components": [{"type": "Nope"}]})"}})
        ASSERT_NE(
            t.assets->Add(Template::AssetKind,
                          std::make_unique<Template>(name, Json::parse(text), std::string(name) + ".json"),
                          error),
            nullptr);
    const BadPlacement& c = GetParam();
    auto scene =
        SceneFile::FromText(t.world, R"({"name": "S", "objects": [)" + c.objects + "]}", "scene.json", error);
    std::vector<std::unique_ptr<GameObject>> roots;
    // Either stage may refuse the scene. If reading the text already failed, there is nothing to
    // build and error holds the message; otherwise the build has to fail.
    if (scene) {
        EXPECT_FALSE(scene->Build(t.world, roots, error)) << c.what;
    }
    // Also covers a refusal that leaves error empty, since each case lists at least one piece of
    // text to find.
    for (const auto& word : c.words)
        EXPECT_THAT(error, HasSubstr(word)) << c.what;
}

// CaseName builds the test names from what, so those texts must stay distinct. The "haed" case
// expects a suggestion of the near match "head". The Holder case fails because an override can
// only change components the object has, and the head has just Gauge and Probe. For the broken
// template, the message names both the fault in Broken.json and the placement in scene.json that
// ran into it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPlacementTest,
    ::testing::Values(
        BadPlacement{"override of an unknown id",
                     R"({"id": "t", "template": "Turret", "overrides": {"haed": {}}})",
                     {"scene.json: object \"t\", override of \"haed\"", "has no object with this id",
                      "did you mean \"head\""}},
        BadPlacement{
            "override of a component the object lacks",
            R"({"id": "t", "template": "Turret", "overrides": {"head": {"components": [{"type": "Holder"}]}}})",
            {"override of \"head\", component Holder", "has no Holder to change", "Gauge, Probe"}},
        BadPlacement{"override with a bad value",
                     R"({"id": "t", "template": "Turret",
                         "overrides": {"head": {"components": [{"type": "Gauge", "value": "hot"}]}}})",
                     {"override of \"head\", component Gauge, field \"value\"", "expected a number"}},
        BadPlacement{"override with an unknown key",
                     R"({"id": "t", "template": "Turret", "overrides": {"head": {"colour": 1}}})",
                     {"unknown key \"colour\""}},
        BadPlacement{"template that places itself",
                     R"({"id": "t", "template": "Loop"})",
                     {"Loop.json", "places a copy of itself", "cannot be placed"}},
        BadPlacement{"broken template",
                     R"({"id": "t", "template": "Broken"})",
                     {"Broken.json: object \"r\" (R), component Nope: unknown component type",
                      "scene.json: object \"t\": template \"Broken\" cannot be placed"}},
        BadPlacement{"placement without an id", R"({"template": "Turret"})", {"has no \"id\""}},
        BadPlacement{"reference into a copy that does not exist",
                     R"({"id": "t", "template": "Turret"},
                        {"id": "a", "name": "A", "components": [{"type": "Holder", "target": "t/hat"}]})",
                     {"field \"target\"", "no object with id \"t/hat\""}}),
    CaseName<BadPlacement>);

} // namespace
} // namespace scenetest
