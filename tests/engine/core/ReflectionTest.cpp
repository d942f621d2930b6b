/*
 * Exercises the reflection layer by writing JSON into a component's described members, reading it
 * back, and calling its methods by name. Turret and Waypoint describe themselves through a
 * TypeBuilder; the fixture's Set finds a field in Turret's TypeInfo and passes the value and a
 * resolver to its setter, which answers with an error text or an empty string. Operations take two
 * steps: bind checks the target and arguments and fills a callable, and the work happens when that
 * callable is run. The TypeInfoTest cases cover callback masks, type names and the registry
 * without the fixture.
 */
#include "engine/core/Reflection.h"

#include "tests/engine/core/Stage.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

using testkit::Probe;
using testkit::Stage;

// A plain record rather than a component. It is used as a nested field, as an array element and as
// a registered singleton.
struct Waypoint {
    static constexpr const char* TypeName = "Waypoint";
    std::string label;
    Vector3 position;
    float pause = 0.0f;

    static void Describe(TypeBuilder<Waypoint>& type) {
        type.Field("label", &Waypoint::label)
            .Field("position", &Waypoint::position)
            .Field("pause", &Waypoint::pause);
    }
};

enum class Stance { Idle, Patrol, Attack };

// Holds one member for each kind of value the tests convert: numbers, flag, text, vector, colour,
// rotation, enum, three sorts of reference, a record and an array of records.
class Turret : public Component {
public:
    static constexpr const char* TypeName = "Turret";

    int ammo = 0;
    float range = 0.0f;
    bool armed = false;
    std::string label;
    Vector3 aim;
    Color tint;
    Quaternion heading;
    Stance stance = Stance::Idle;
    Ref<GameObject> target;
    Ref<Component> anyPart;
    Ref<Probe> probe;
    Waypoint home;
    std::vector<Waypoint> route;

    float Reach() const { return range; }
    // Doubling makes it visible that a write went through the setter: writing 3.0 to "reach"
    // leaves range at 6.0, which a plain store would not.
    void SetReach(float r) { range = r * 2.0f; }
    int Shots() const { return shots_; }
    void Fire() { ++shots_; }
    void Load(int rounds) { ammo += rounds; }
    void Arm(std::string name, int rounds, Vector3 at) {
        label = std::move(name);
        ammo = rounds;
        aim = at;
    }
    // Empty on purpose: the override alone is what sets CallsUpdate in this type's callbacks.
    void Update() override {}

    static void Describe(TypeBuilder<Turret>& type) {
        // These strings are the keys used in JSON, in Dump and in FindField or FindOperation, so
        // renaming one breaks the lookups below. "reach" shares its storage with "range".
        type.Field("ammo", &Turret::ammo)
            .Field("range", &Turret::range)
            .Field("armed", &Turret::armed)
            .Field("label", &Turret::label)
            .Field("aim", &Turret::aim)
            .Field("tint", &Turret::tint)
            .Field("heading", &Turret::heading)
            .Field("stance", &Turret::stance)
            .Field("target", &Turret::target)
            .Field("anyPart", &Turret::anyPart)
            .Field("probe", &Turret::probe)
            .Field("home", &Turret::home)
            .Field("route", &Turret::route)
            .Property("reach", &Turret::Reach, &Turret::SetReach)
            .ReadOnly("shots", &Turret::Shots)
            .Operation("Fire", &Turret::Fire)
            .Operation("Load", &Turret::Load)
            .Operation("Arm", &Turret::Arm);
    }

private:
    int shots_ = 0;
};

// Resolves references by object name among the objects it was given.
class NameResolver : public RefResolver {
public:
    explicit NameResolver(const World& world) : world_(world) {}
    GameObject* ResolveObject(const Json& key, std::string& error) override {
        // A key that is not a string falls through to the same error as an unknown name. dump()
        // keeps JSON quoting, so the text is `no object named "Ghost"` for a string but `no object
        // named 3` for a number.
        if (key.is_string())
            if (GameObject* o = world_.FindAnyByName(key.get<std::string>()))
                return o;
        error = "no object named " + key.dump();
        return nullptr;
    }

private:
    const World& world_;
};

// Members initialise in declaration order, and it matters here: stage must come first because the
// resolver keeps a reference to its world and the objects are created in it. "Plain" gets no
// component, so it can serve as a target that lacks the wanted one.
struct ReflectionTest : ::testing::Test {
    Stage stage;
    NameResolver refs{stage.world};
    GameObject& gun = stage.world.CreateObject("Gun");
    Turret& turret = gun.AddComponent<Turret>();
    Probe& probe = stage.Spawn("Sensor");
    GameObject& plain = stage.world.CreateObject("Plain");
    const TypeInfo& type = TypeOf<Turret>();

    // Returns an empty string on success and otherwise the reason for refusal. An unknown field
    // name is reported as text too, so a typo in a test fails with a message instead of
    // dereferencing null.
    std::string Set(const std::string& field, const Json& value) {
        const FieldInfo* info = type.FindField(field);
        if (!info)
            return "no field " + field;
        return info->set(&turret, value, refs);
    }
};

TEST_F(ReflectionTest, EveryKindOfFieldRoundTrips) {
    // The fractions are exact in binary, so they survive the trip through float and can be
    // compared with ==. "heading" is left out because its conversion to and from degrees rounds.
    const Json values = {
        {"ammo", -12},
        {"range", 7.5},
        {"armed", true},
        {"label", "north gate"},
        {"aim", {1.5, -2.0, 0.25}},
        {"tint", {0.5, 0.25, 1.0, 0.75}},
        {"stance", 2},
        {"target", "Plain"},
        {"anyPart", "Sensor"},
        {"probe", "Sensor"},
        {"home", {{"label", "base"}, {"position", {0.0, 1.0, 2.0}}, {"pause", 0.5}}},
        {"route",
         {{{"label", "a"}, {"position", {1.0, 0.0, 0.0}}, {"pause", 1.0}},
          {{"label", "b"}, {"position", {2.0, 0.0, 0.0}}, {"pause", 0.0}}}},
        {"reach", 3.0},
    };
    // "range" is written before "reach", so the 7.5 is replaced by the setter's 3.0 * 2 = 6.0.
    for (const auto& [field, value] : values.items())
        EXPECT_EQ(Set(field, value), "") << field;

    EXPECT_EQ(turret.ammo, -12);
    EXPECT_EQ(turret.aim, (Vector3{1.5f, -2.0f, 0.25f}));
    EXPECT_EQ(turret.tint, (Color{0.5f, 0.25f, 1.0f, 0.75f}));
    EXPECT_EQ(turret.stance, Stance::Attack);
    EXPECT_EQ(turret.target.Get(), &plain);
    EXPECT_EQ(turret.anyPart.Get(), &probe);
    EXPECT_EQ(turret.probe.Get(), &probe);
    ASSERT_EQ(turret.route.size(), 2u);
    EXPECT_EQ(turret.route[1].label, "b");
    EXPECT_EQ(turret.range, 6.0f); // through the setter

    Json expected = values;
    // Both names read the one stored value, so each dumps as 6.0. "shots" was not written but is
    // still dumped, as 0, because Dump includes read-only fields.
    expected["reach"] = 6.0;
    expected["range"] = 6.0;
    expected["shots"] = 0;
    Json dumped = type.Dump(&turret);
    // Not among the values written, so it has to go before the whole objects are compared.
    dumped.erase("heading");
    EXPECT_EQ(dumped, expected);
}

TEST_F(ReflectionTest, RotationsAreWrittenAsEulerDegrees) {
    ASSERT_EQ(Set("heading", {0.0, 90.0, 0.0}), "");
    // Compares the angle between the rotations rather than their components, since building a
    // quaternion from degrees rounds.
    EXPECT_LT(Quaternion::Angle(turret.heading, Quaternion::Euler(0, 90, 0)), 1e-3f);
    const Json back = type.FindField("heading")->get(&turret);
    ASSERT_TRUE(back.is_array());
    EXPECT_NEAR(back[1].get<float>(), 90.0f, 1e-3f);
}

TEST_F(ReflectionTest, ShortColourIsOpaqueAndNullClearsAReference) {
    // Three components are accepted and alpha is filled in as 1.0.
    ASSERT_EQ(Set("tint", {0.0, 0.5, 1.0}), "");
    EXPECT_EQ(turret.tint, (Color{0.0f, 0.5f, 1.0f, 1.0f}));
    ASSERT_EQ(Set("target", "Plain"), "");
    // The reference is first pointed at a real object, so that null has something to clear.
    ASSERT_EQ(Set("target", nullptr), "");
    EXPECT_FALSE(turret.target);
    EXPECT_EQ(type.FindField("target")->get(&turret), Json(nullptr));
}

// One refused write. The message is matched as a substring, so a case can give only the part that
// matters to it.
struct BadValue {
    const char* field;
    Json value;
    const char* message; // the error must contain this
};

TEST_F(ReflectionTest, BadValuesAreRefusedWithWhatWasExpected) {
    // The integers sit just past what 32 bits hold: 4294967296 is 2^32 and would truncate to 0,
    // -2147483649 is one below the minimum, and 18446744073709551615 is the largest unsigned
    // 64-bit value, which would turn into -1 if converted to signed first. 1e39 is a valid double
    // but exceeds the float maximum of about 3.4e38. Errors inside nested values carry their path,
    // as in "[0]: position: expected [x, y, z]".
    const BadValue cases[] = {
        {"ammo", 2.5, "expected an integer, got number 2.5"},
        {"ammo", "3", "expected an integer, got string \"3\""},
        {"ammo", 4294967296LL, "integer out of the 32-bit range: 4294967296"},
        {"ammo", -2147483649LL, "integer out of the 32-bit range"},
        {"ammo", 18446744073709551615ULL, "integer out of the 32-bit range"},
        {"range", "far", "expected a number, got string \"far\""},
        {"range", 1e39, "out of range"},
        {"armed", 1, "expected true or false, got number 1"},
        {"label", 5, "expected a text, got number 5"},
        {"aim", {1.0, 2.0}, "expected [x, y, z], got array [1.0,2.0]"},
        {"aim", {1.0, "a", 3.0}, "expected [x, y, z]"},
        {"tint", {1.0, 2.0}, "expected [r, g, b] or [r, g, b, a]"},
        {"tint", {1, 1, 1, 1, 1}, "expected [r, g, b] or [r, g, b, a]"},
        {"heading", {0.0, 1.0}, "expected [x, y, z] degrees"},
        {"stance", "attack", "expected an integer"},
        {"stance", 4294967296LL, "out of the 32-bit range"},
        {"target", "Ghost", "no object named \"Ghost\""},
        {"target", 3, "no object named 3"},
        {"probe", "Plain", "object \"Plain\" has no Probe"},
        {"anyPart", "Plain", "object \"Plain\" has no engine::Component"},
        {"home", 3, "expected a Waypoint record, got number 3"},
        {"home", {{"speed", 3}}, "Waypoint has no field 'speed'"},
        {"home", {{"pause", "long"}}, "pause: expected a number"},
        {"route", {{"label", "x"}}, "expected an array"},
        {"route", {1}, "[0]: expected a Waypoint record, got number 1"},
        {"route", {{{"label", "a"}}, {{"speed", 3}}}, "[1]: Waypoint has no field 'speed'"},
        {"route", {{{"position", {1, 2}}}}, "[0]: position: expected [x, y, z]"},
        {"reach", "far", "expected a number"},
        {"shots", 3, "read-only"},
    };
    for (const BadValue& c : cases) {
        const std::string error = Set(c.field, c.value);
        EXPECT_NE(error.find(c.message), std::string::npos)
            << c.field << " = " << c.value.dump() << " gave \"" << error << "\"";
    }
}

// A refused value leaves the field as it was.
TEST_F(ReflectionTest, RefusedValuesLeaveTheFieldAlone) {
    // Giving only the label is enough: a record may omit fields.
    ASSERT_EQ(Set("home", {{"label", "base"}}), "");
    ASSERT_EQ(Set("route", {{{"label", "a"}}}), "");
    ASSERT_EQ(Set("aim", {1, 2, 3}), "");
    // The home and route values start with a valid part, a new label and a good first element,
    // before the part that is refused. If the setter wrote as it went, "other" or "b" would remain
    // in the turret.
    EXPECT_NE(Set("home", {{"label", "other"}, {"speed", 1}}), "");
    EXPECT_NE(Set("route", {{{"label", "b"}}, 5}), "");
    EXPECT_NE(Set("aim", {4, 5}), "");
    EXPECT_EQ(turret.home.label, "base");
    ASSERT_EQ(turret.route.size(), 1u);
    EXPECT_EQ(turret.route[0].label, "a");
    EXPECT_EQ(turret.aim, (Vector3{1, 2, 3}));
}

TEST_F(ReflectionTest, FieldsSayWhatAFileMustGive) {
    std::map<std::string, std::string> kinds;
    // Properties are in the same list as plain fields. A name missing from it would read from the
    // map as an empty string and fail its comparison.
    for (const FieldInfo& f : type.fields)
        kinds[f.name] = f.typeName;
    EXPECT_EQ(kinds["ammo"], "integer");
    EXPECT_EQ(kinds["range"], "number");
    EXPECT_EQ(kinds["aim"], "[x, y, z]");
    EXPECT_EQ(kinds["target"], "object id or null");
    EXPECT_EQ(kinds["route"], "array");
    // ReadOnly gives no setter, while Property gives one, and the flag tells them apart before a
    // write is tried.
    EXPECT_TRUE(type.FindField("shots")->readOnly);
    EXPECT_FALSE(type.FindField("reach")->readOnly);
    EXPECT_EQ(type.FindField("nothing"), nullptr);
}

TEST_F(ReflectionTest, OperationWithoutArgument) {
    const OperationInfo* fire = type.FindOperation("Fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->argType, "");
    std::function<void()> call;
    // bind only prepares the call and null stands for no argument. The callable can be run
    // repeatedly, and each run fires once, hence two shots.
    ASSERT_EQ(fire->bind(turret, nullptr, refs, call), "");
    call();
    call();
    EXPECT_EQ(turret.Shots(), 2);
    EXPECT_EQ(fire->bind(turret, 3, refs, call), "takes no argument");
}

TEST_F(ReflectionTest, OperationWithArgument) {
    const OperationInfo* load = type.FindOperation("Load");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->argType, "integer");
    std::function<void()> call;
    // The argument is converted at bind time and kept in the callable. Load adds it to an ammo of
    // 0, giving 5.
    ASSERT_EQ(load->bind(turret, 5, refs, call), "");
    call();
    EXPECT_EQ(turret.ammo, 5);
    EXPECT_EQ(load->bind(turret, "many", refs, call), "expected an integer, got string \"many\"");
    EXPECT_EQ(type.FindOperation("Reload"), nullptr);
}

TEST_F(ReflectionTest, OperationWithSeveralArgumentsTakesAListCheckedPerArgument) {
    const OperationInfo* arm = type.FindOperation("Arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->arity, 3);
    EXPECT_EQ(arm->argType, "text, integer, [x, y, z]");
    std::function<void()> call;
    // Several arguments arrive as one JSON list in parameter order. Each is checked by its own
    // type's rule, so the inner list becomes the Vector3.
    ASSERT_EQ(arm->bind(turret, Json::parse(R"(["north", 4, [1, 2, 3]])"), refs, call), "");
    call();
    EXPECT_EQ(turret.label, "north");
    EXPECT_EQ(turret.ammo, 4);
    EXPECT_EQ(turret.aim, (Vector3{1, 2, 3}));
    // The first two cases fail on the number of values, before any is converted. The last two have
    // the right count and name the failing argument, counting from 1. In "got null null" the first
    // word is the JSON type and the second the value.
    const struct {
        Json arg;
        std::string error;
    } bad[] = {
        {nullptr, "takes 3 arguments (text, integer, [x, y, z]), given as a list of 3 values; got null null"},
        {Json::parse(R"(["north", 4])"),
         "takes 3 arguments (text, integer, [x, y, z]), given as a list of 3 values; "
         "got array [\"north\",4]"},
        {Json::parse(R"(["north", "four", [1, 2, 3]])"),
         "argument 2: expected an integer, got string \"four\""},
        {Json::parse(R"(["north", 4, [1, 2]])"), "argument 3: expected [x, y, z], got array [1,2]"},
    };
    for (const auto& b : bad) {
        // Starts empty for each case, so the check below shows that a refused bind does not fill
        // it.
        std::function<void()> none;
        EXPECT_EQ(arm->bind(turret, b.arg, refs, none), b.error);
        EXPECT_FALSE(none);
    }
}

TEST_F(ReflectionTest, OperationOnTheWrongComponentIsRefused) {
    std::function<void()> call;
    // bind accepts a probe at compile time, so the mismatch can only be found when it runs. The
    // error must name the type the operation belongs to.
    const std::string error = type.FindOperation("Fire")->bind(probe, nullptr, refs, call);
    EXPECT_NE(error.find("Turret"), std::string::npos) << error;
    EXPECT_FALSE(call);
}

TEST_F(ReflectionTest, BoundCallToADestroyedTargetThrowsMissingReference) {
    std::function<void()> call;
    ASSERT_EQ(type.FindOperation("Fire")->bind(turret, nullptr, refs, call), "");
    stage.world.Destroy(&gun);
    // The frame completes the destruction. From here `gun` and `turret` dangle, and the bound call
    // has to notice that its target is gone instead of using it.
    stage.Frames(1);
    EXPECT_THROW(call(), MissingReferenceError);
}

// Overrides no hook, so its mask is 0.
class Quiet : public Component {};
class Physical : public Component {
public:
    void FixedUpdate() override {}
    void LateUpdate() override {}
};
// Adds nothing itself: the hooks it inherits from Physical must still count.
class Heavy : public Physical {};
// The override is protected, so code outside the class cannot name it to see whether it differs
// from Component's.
class Guarded : public Component {
protected:
    void Update() override {}
};
// Has no TypeName, which makes its name fall back to the qualified C++ one.
class Unnamed : public Component {};

TEST(TypeInfoTest, CallbacksListTheOverriddenFrameHooks) {
    EXPECT_EQ(TypeOf<Quiet>().callbacks, 0);
    EXPECT_EQ(TypeOf<Turret>().callbacks, CallsUpdate);
    EXPECT_EQ(TypeOf<Physical>().callbacks, CallsFixedUpdate | CallsLateUpdate);
    EXPECT_EQ(TypeOf<Heavy>().callbacks, CallsFixedUpdate | CallsLateUpdate);
    // Probe overrides Awake, Start and other hooks as well, but the mask covers just the three
    // that run per frame.
    EXPECT_EQ(TypeOf<Probe>().callbacks, CallsFixedUpdate | CallsUpdate | CallsLateUpdate);
    EXPECT_EQ(TypeOf<Waypoint>().callbacks, 0);
    // A hidden override cannot be inspected, so it counts as overridden.
    EXPECT_EQ(TypeOf<Guarded>().callbacks, CallsUpdate);
}

TEST(TypeInfoTest, TypesWithoutANameGetTheirReadableCxxName) {
    EXPECT_EQ(TypeOf<Turret>().name, "Turret");
    EXPECT_EQ(TypeOf<Unnamed>().name, "engine::(anonymous namespace)::Unnamed");
}

TEST(TypeInfoTest, RegistryMakesComponentsByName) {
    World world;
    world.Types().Add<Turret>();
    world.Types().Add<Probe>();
    const TypeInfo* found = world.Types().Find("Turret");
    ASSERT_NE(found, nullptr);
    // The registry hands out the same TypeInfo object as TypeOf, so types can be compared by
    // address, as done with made.Type() below.
    EXPECT_EQ(found, &TypeOf<Turret>());
    EXPECT_EQ(world.Types().Find("Tower"), nullptr);
    EXPECT_EQ(world.Types().Names().size(), 2u);
    // A plain record has no factory, since it cannot be added to an object.
    EXPECT_FALSE(TypeOf<Waypoint>().create);

    GameObject& o = world.CreateObject("o");
    Component& made = o.AddComponent(*found);
    EXPECT_NE(dynamic_cast<Turret*>(&made), nullptr);
    EXPECT_EQ(&made.Type(), found);
    EXPECT_EQ(o.GetComponentByTypeName("Turret"), &made);
    EXPECT_EQ(o.GetComponentByTypeName("Probe"), nullptr);
}

TEST(TypeInfoTest, SingletonsAreReadThroughTheirType) {
    World world;
    Waypoint spawn{"spawn", {1, 2, 3}, 0.5f};
    // Registers a getter rather than a value: the instance is asked for at each read, so `spawn`
    // must stay alive while it is used.
    world.Types().AddSingleton<Waypoint>("Spawn", [&spawn] { return &spawn; });
    const TypeRegistry::Singleton* s = world.Types().FindSingleton("Spawn");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type->Dump(s->instance())["label"], "spawn");
    EXPECT_EQ(world.Types().FindSingleton("Nobody"), nullptr);
}

} // namespace
} // namespace engine
