/*
 * Checks how an Animator plays clips through the layers, states, transitions and blends of a
 * controller, and how faulty clip and controller JSON is refused. Fixture keeps the clips and the
 * controller, and Spawn puts an Animator using them on a new object; the tests then set
 * parameters, step world.Frame and read back states, times and transforms. Two derived fixtures
 * bring their own setup, one for rotations of a child part and one for culling by the camera.
 * Clips have to be added before the controller, whose parsing looks them up by name.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::Json;

// Counts the calls made by clip events. An event names its operation as text, so the name
// registered in Describe has to match the "operation" in the clip JSON.
class EventCounter : public engine::Component {
public:
    static constexpr const char* TypeName = "EventCounter";
    static void Describe(engine::TypeBuilder<EventCounter>& type) {
        type.Operation("PowerEffect", &EventCounter::PowerEffect);
    }
    void PowerEffect() { ++calls; }
    int calls = 0;
};

struct Fixture : ::testing::Test {
    engine::World world;
    // Held by pointer so that the addresses given out by Clip stay the same while the vector
    // grows.
    std::vector<std::unique_ptr<AnimationClip>> clips;
    std::unique_ptr<AnimatorController> controller;

    // Serves as the lookup for controller parsing; null means there is no clip of that name.
    AnimationClip* Clip(const std::string& name) {
        for (auto& c : clips)
            if (c->Name() == name)
                return c.get();
        return nullptr;
    }
    void AddClip(const Json& json) {
        std::string error;
        auto clip = AnimationClip::FromJson(json, error);
        ASSERT_TRUE(clip) << error;
        clips.push_back(std::move(clip));
    }
    void MakeController(const Json& json) {
        std::string error;
        controller = AnimatorController::FromJson(
            json, [this](const std::string& n) { return Clip(n); }, error);
        ASSERT_TRUE(controller) << error;
    }

    // Derived fixtures override this without calling it, so their worlds hold just the systems,
    // clips and controller they add themselves.
    void SetUp() override {
        world.AddSystem(std::make_unique<engine::AnimationSystem>());
        // Rise lifts the object from y 0 to 2 in one second, so y is twice the time played. Its
        // event lies halfway, at 0.5 s.
        AddClip(Json::parse(R"({"name": "Rise", "length": 1, "tracks": [
            {"property": "position", "keys": [[0, 0,0,0], [1, 0,2,0]]}],
            "events": [{"time": 0.5, "operation": "PowerEffect"}]})"));
        AddClip(Json::parse(R"({"name": "Idle", "length": 1, "loop": true, "tracks": [
            {"property": "position", "keys": [[0, 0,0,0], [1, 0,0,0]]}]})"));
        // Idle and Fwd each hold one position, z 0 and z 4, so the z of a blend shows the weight
        // of Fwd whatever the time.
        AddClip(Json::parse(R"({"name": "Fwd", "length": 1, "loop": true, "tracks": [
            {"property": "position", "keys": [[0, 0,0,4], [1, 0,0,4]]}]})"));
        // Both blend axes read AxisY, so one parameter moves along the diagonal from Idle at (0,
        // 0) to Fwd at (1, 1). Power1 is entered from any state by its trigger and left when its
        // clip has played through once.
        MakeController(Json::parse(R"({"name": "Robot",
            "parameters": [{"name": "Power1", "type": "trigger"}, {"name": "AxisY", "type": "float"},
                           {"name": "Attack1", "type": "bool"}],
            "layers": [{"name": "Base", "default": "Move",
                "states": [{"name": "Move", "blend": {"x": "AxisY", "y": "AxisY",
                               "motions": [{"at": [0, 0], "clip": "Idle"}, {"at": [1, 1], "clip": "Fwd"}]}},
                           {"name": "Power1", "clip": "Rise"}],
                "transitions": [{"from": "Any", "to": "Power1", "conditions": [{"parameter": "Power1", "mode": "if"}]},
                                {"from": "Power1", "to": "Move", "exitTime": 1}]},
                {"name": "Upper", "weight": 0, "states": [{"name": "Punch", "clip": "Rise"}]}]})"));
    }

    // The controller is shared by reference with the fixture, while each call makes a new object
    // with its own counter and animator.
    Animator& Spawn() {
        auto& object = world.CreateObject("robot");
        object.AddComponent<EventCounter>();
        auto& animator = object.AddComponent<Animator>();
        animator.controller = controller.get();
        return animator;
    }
};

TEST_F(Fixture, TriggerTakesTheTransitionOnceAndExitTimeReturns) {
    Animator& a = Spawn();
    world.Frame(0.1f);
    EXPECT_EQ(a.CurrentState(), "Move");
    a.SetTrigger("Power1");
    world.Frame(0.1f);
    EXPECT_EQ(a.CurrentState(), "Power1");
    EXPECT_FALSE(a.GetBool("Power1")) << "a used trigger is cleared";
    // Ten steps of 0.1 s bring the one-second Rise to its end, where exitTime 1 leads back to
    // Move.
    for (int i = 0; i < 10; ++i)
        world.Frame(0.1f);
    EXPECT_EQ(a.CurrentState(), "Move");
}

TEST_F(Fixture, ClipMovesTheObjectAndItsEventCallsTheOperationOnce) {
    Animator& a = Spawn();
    a.Play("Power1");
    // Six steps of 0.1 s reach 0.6 s: y is 2 * 0.6 = 1.2 and the event at 0.5 s has been passed
    // once.
    for (int i = 0; i < 6; ++i)
        world.Frame(0.1f);
    EXPECT_NEAR(a.Owner().GetTransform().LocalPosition().y, 1.2f, 1e-4f);
    EXPECT_EQ(a.Owner().GetComponent<EventCounter>()->calls, 1);
    // Goes on to 0.9 s, still inside the clip, to show that an event already passed is not called
    // again.
    for (int i = 0; i < 3; ++i)
        world.Frame(0.1f);
    EXPECT_EQ(a.Owner().GetComponent<EventCounter>()->calls, 1);
}

TEST_F(Fixture, StandsStillAtTimeScaleZero) {
    Animator& a = Spawn();
    a.Play("Power1");
    // One normal frame first, so the time compared below is not 0 and a reset to the start would
    // be noticed too.
    world.Frame(0.1f);
    world.SetTimeScale(0.0f);
    const float before = a.NormalizedTime();
    for (int i = 0; i < 5; ++i)
        world.Frame(0.1f);
    EXPECT_FLOAT_EQ(a.NormalizedTime(), before);
}

TEST_F(Fixture, BlendFollowsTheParameters) {
    Animator& a = Spawn();
    a.SetFloat("AxisY", 1.0f);
    // A single frame is enough to arrive at the new blend: the parameter acts at once, without
    // easing.
    world.Frame(0.1f);
    EXPECT_NEAR(a.Owner().GetTransform().LocalPosition().z, 4.0f, 1e-3f);
    a.SetFloat("AxisY", 0.0f);
    world.Frame(0.1f);
    EXPECT_NEAR(a.Owner().GetTransform().LocalPosition().z, 0.0f, 1e-3f);
}

TEST_F(Fixture, LayerWeightsAndUnknownParameters) {
    Animator& a = Spawn();
    world.Frame(0.1f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.0f);
    // Weights are limited to the range 0 to 1, so 3 becomes 1.
    a.SetLayerWeight(1, 3.0f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 1.0f);
    a.SetBool("NoSuch", true);
    // Set twice on purpose: an unknown name is warned about once, so code that sets it every frame
    // does not fill the log.
    a.SetBool("NoSuch", true);
    int warnings = 0;
    for (const auto& line : world.Log().Lines())
        warnings += line.text.find("NoSuch") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

// Rotations are slerped between keys as rotations, whether the track was read from a file
// (its keys turned into rotations once) or filled in by code (turned on the way).
TEST(AnimationTracks, RotationKeysSlerpTheSameReadOrBuilt) {
    std::string error;
    auto clip = AnimationClip::FromJson(Json::parse(R"({"name": "Swing", "length": 1, "tracks": [
        {"path": "Arm", "property": "rotation", "keys": [[0, -40,0,0], [0.5, 40,0,0], [1, 40,90,0]]}]})"),
                                        error);
    ASSERT_TRUE(clip) << error;
    const engine::AnimationTrack& read = clip->tracks[0];
    // Reading from JSON fills one rotation per key.
    ASSERT_EQ(read.rotations.size(), 3u);
    engine::AnimationTrack built = read;
    // Without the prepared rotations, SampleRotation has to turn the keys' angles into rotations
    // itself, as for a track built by code.
    built.rotations.clear();
    struct Case {
        float t;
        engine::Vector3 euler;
    };
    // Times before the first key or after the last hold that key. At 0.375 the sample is three
    // quarters of the way from -40 to 40, so 20. At 0.75 it is halfway between two keys with the
    // same pitch of 40, so the yaw is 45.
    for (const Case& c :
         {Case{-1.0f, {-40, 0, 0}}, Case{0.0f, {-40, 0, 0}}, Case{0.25f, {0, 0, 0}}, Case{0.375f, {20, 0, 0}},
          Case{0.75f, {40, 45, 0}}, Case{1.0f, {40, 90, 0}}, Case{5.0f, {40, 90, 0}}}) {
        const engine::Quaternion want = engine::Quaternion::Euler(c.euler);
        EXPECT_LT(engine::Quaternion::Angle(read.SampleRotation(c.t), want), 0.01f) << "t " << c.t;
        EXPECT_LT(engine::Quaternion::Angle(built.SampleRotation(c.t), want), 0.01f) << "t " << c.t;
        // Sample gives angles, and different angles can mean the same rotation, so they are
        // compared as rotations too.
        EXPECT_LT(engine::Quaternion::Angle(engine::Quaternion::Euler(read.Sample(c.t)), want), 0.01f)
            << "t " << c.t;
    }
}

// Keys more than half a turn apart as written still turn the short way round.
TEST(AnimationTracks, RotationKeysTurnTheShortWay) {
    std::string error;
    auto clip = AnimationClip::FromJson(Json::parse(R"({"name": "Glance", "length": 1, "tracks": [
        {"property": "rotation", "keys": [[0, 0,0,0], [1, 0,350,0], [2, 0,10,0]]}]})"),
                                        error);
    ASSERT_TRUE(clip) << error;
    engine::AnimationTrack built = clip->tracks[0];
    built.rotations.clear();
    // From 0 to 350 the short way is 10 degrees back, so halfway is 355, where mixing the plain
    // numbers would give 175. From 350 to 10 it is 20 degrees forward: halfway is 0, and three
    // quarters is 350 + 15, which is 5.
    for (const auto& [t, y] : {std::pair{0.5f, 355.0f}, std::pair{1.5f, 0.0f}, std::pair{1.75f, 5.0f}}) {
        const engine::Quaternion want = engine::Quaternion::Euler(0, y, 0);
        EXPECT_LT(engine::Quaternion::Angle(clip->tracks[0].SampleRotation(t), want), 0.01f) << "t " << t;
        EXPECT_LT(engine::Quaternion::Angle(built.SampleRotation(t), want), 0.01f) << "t " << t;
    }
}

struct RotationFixture : Fixture {
    void SetUp() override {
        world.AddSystem(std::make_unique<engine::AnimationSystem>());
        // Lift pitches the arm evenly from 0 to 90 degrees in one second, so half a second gives
        // 45.
        AddClip(Json::parse(R"({"name": "Lift", "length": 1, "tracks": [
            {"path": "Arm", "property": "rotation", "keys": [[0, 0,0,0], [1, 90,0,0]]}]})"));
        // Both keys are alike, which makes this a held track with the same rotation at any time.
        AddClip(Json::parse(R"({"name": "Turn", "length": 1, "tracks": [
            {"path": "Arm", "property": "rotation", "keys": [[0, 0,90,0], [1, 0,90,0]]}]})"));
        // Lift has no transition out, so it stays current after its end. The upper layer plays
        // Turn on the same arm at weight 0.5 from the start; tests about the base layer alone
        // first set that weight to 0.
        MakeController(Json::parse(R"({"name": "Arms",
            "parameters": [{"name": "X", "type": "float"}, {"name": "Go", "type": "trigger"}],
            "layers": [{"name": "Base", "default": "Rest",
                "states": [{"name": "Rest"}, {"name": "Lift", "clip": "Lift"},
                           {"name": "Mix", "blend": {"x": "X", "y": "X",
                               "motions": [{"at": [0, 0], "clip": "Lift"}, {"at": [1, 1], "clip": "Turn"}]}}],
                "transitions": [{"from": "Rest", "to": "Lift", "conditions": [{"parameter": "Go", "mode": "if"}]}]},
                {"name": "Upper", "weight": 0.5, "states": [{"name": "Held", "clip": "Turn"}]}]})"));
    }
};

TEST_F(RotationFixture, ClipsTurnTheirTargetsWhichMayComeLater) {
    Animator& a = Spawn();
    a.SetLayerWeight(1, 0.0f);
    a.SetTrigger("Go");
    // The clip's target "Arm" does not exist yet. The transition is still taken, the trigger is
    // used up and the missing part is no error.
    world.Frame(0.25f);
    EXPECT_EQ(a.CurrentState(), "Lift") << "the transition is taken";
    EXPECT_FALSE(a.GetBool("Go"));
    // The arm joins after the clip began: it is found and turned from then on.
    auto& arm = world.CreateObject("Arm", &a.Owner());
    // Brings Lift to 0.5 s and thus to 45 degrees: the frame that took the transition already
    // counted its 0.25 s towards the new state, although there was no arm to turn.
    world.Frame(0.25f);
    EXPECT_LT(
        engine::Quaternion::Angle(arm.GetTransform().LocalRotation(), engine::Quaternion::Euler(45, 0, 0)),
        0.01f);
    // Four more frames pass the end of the clip at 1 s, well beyond its last key.
    for (int i = 0; i < 4; ++i)
        world.Frame(0.25f);
    EXPECT_LT(
        engine::Quaternion::Angle(arm.GetTransform().LocalRotation(), engine::Quaternion::Euler(90, 0, 0)),
        0.01f)
        << "a clip that ended holds its last key";
}

// A clip that holds a key (ended, or a track whose keys are all alike) need not write it again
// each frame; but a part moved by something else in between gets the held pose back.
TEST_F(RotationFixture, AHeldPoseIsSetAgainAfterThePartWasMoved) {
    Animator& a = Spawn();
    auto& arm = world.CreateObject("Arm", &a.Owner());
    a.SetLayerWeight(1, 0.0f);
    const engine::Quaternion lifted = engine::Quaternion::Euler(90, 0, 0);
    // Starts at normalized time 1, the end of the clip, so the pose is held at 90 degrees from the
    // first frame.
    a.Play("Lift", 0, 1.0f);
    for (int i = 0; i < 3; ++i) {
        world.Frame(0.25f);
        EXPECT_LT(engine::Quaternion::Angle(arm.GetTransform().LocalRotation(), lifted), 0.01f)
            << "frame " << i;
        // Knocks the arm out of its pose after each check. Skipping the write because the sample
        // has not changed would leave it at this rotation in the next frame.
        arm.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 0, 30));
    }
    // "Turn" keys one rotation throughout: every sample is that key itself.
    const engine::AnimationTrack& still = Clip("Turn")->tracks[0];
    EXPECT_TRUE(still.held);
    // Exact equality is asked for, also at 2 s beyond the length: a slerp between two equal keys
    // could bring in rounding.
    for (float t : {0.0f, 0.3f, 0.7f, 2.0f})
        EXPECT_EQ(still.SampleRotation(t), still.rotations[0]) << "t " << t;
    // At full weight the upper layer replaces the base layer's Lift altogether, so the arm has
    // Turn's key bit for bit.
    a.SetLayerWeight(1, 1.0f);
    world.Frame(0.1f);
    EXPECT_EQ(arm.GetTransform().LocalRotation(), still.rotations[0]) << "the upper layer holds its key";
    // The clip has no position track for the arm. Moving it as well as turning it must not keep
    // the held rotation from coming back.
    arm.GetTransform().SetLocalPosition({0, 1, 0});
    arm.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 0, 30));
    world.Frame(0.1f);
    EXPECT_EQ(arm.GetTransform().LocalRotation(), still.rotations[0]);
}

TEST_F(RotationFixture, BlendsAndHalfWeightLayersMixRotations) {
    Animator& a = Spawn();
    auto& arm = world.CreateObject("Arm", &a.Owner());
    a.SetLayerWeight(1, 0.0f);
    // Starting at the end puts Lift at 90 degrees pitch, while Turn is at 90 degrees yaw
    // throughout, so the blend is between two known rotations.
    a.Play("Mix", 0, 1.0f);
    a.SetFloat("X", 0.5f); // halfway: both clips weigh the same
    // A frame of zero length poses the arm without moving the time away from the values just set.
    world.Frame(0.0f);
    const engine::Quaternion half = engine::Quaternion::Slerp(engine::Quaternion::Euler(90, 0, 0),
                                                              engine::Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_LT(engine::Quaternion::Angle(arm.GetTransform().LocalRotation(), half), 0.01f);
    // The upper layer at half weight turns the arm halfway from the base pose towards its own.
    a.Play("Lift", 0, 1.0f);
    a.SetLayerWeight(1, 0.5f);
    // The expected rotation equals the one of the blend above but is reached another way: there
    // two motions share one state, here a layer of weight 0.5 lies over the finished base pose.
    world.Frame(0.0f);
    const engine::Quaternion mixed = engine::Quaternion::Slerp(engine::Quaternion::Euler(90, 0, 0),
                                                               engine::Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_LT(engine::Quaternion::Angle(arm.GetTransform().LocalRotation(), mixed), 0.01f);
}

TEST(AnimationFiles, ErrorsNameTheProblem) {
    struct Case {
        const char* json;
        // A part of the message that has to appear, not the whole text, so the wording around it
        // is free to change.
        const char* words;
    };
    const Case cases[] = {
        {R"({"length": 1})", "needs a \"name\""},
        {R"({"name": "A", "length": -1})", "above 0"},
        {R"({"name": "A", "tracks": [{"property": "colour", "keys": [[0,1,1,1]]}]})", "position, rotation"},
        {R"({"name": "A", "tracks": [{"property": "position", "keys": [[0,1]]}]})", "[time, x, y, z]"},
        {R"({"name": "A", "tracks": [{"property": "position", "keys": [[1,0,0,0],[0,0,0,0]]}]})",
         "not go back"},
        {R"({"name": "A", "events": [{"time": 1}]})", "\"operation\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimationClip::FromJson(Json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.words), std::string::npos) << error;
    }
    std::string error;
    // A lookup that finds nothing, so naming a clip is enough to have the controller refused.
    auto none = [](const std::string&) -> AnimationClip* {
        return nullptr;
    };
    EXPECT_FALSE(AnimatorController::FromJson(
        Json::parse(R"({"name": "C", "layers": [{"states": [{"name": "S", "clip": "Missing"}]}]})"), none,
        error));
    EXPECT_NE(error.find("no animation clip named 'Missing'"), std::string::npos) << error;
    // The state names no clip, so the lookup plays no part. What is refused is the condition on P,
    // since the controller has no parameter list that declares it.
    EXPECT_FALSE(
        AnimatorController::FromJson(Json::parse(R"({"name": "C", "layers": [{"states": [{"name": "S"}],
            "transitions": [{"to": "S", "conditions": [{"parameter": "P"}]}]}]})"),
                                     none, error));
    EXPECT_NE(error.find("declared"), std::string::npos) << error;
}

} // namespace

namespace {

// Type swaps, out-of-range numbers and unknown keys in clip and controller entries: each is
// refused with the entry and the field named, never a library exception.
TEST(AnimationFiles, WrongTypesAndRangesAreNamed) {
    struct Case {
        const char* json;
        const char* words;
    };
    // Each text is well-formed JSON, so the fault has to be found by FromJson and not by the
    // parser. The length 1e-60 is above 0 as a double but becomes 0 as a float, and 1e300 is too
    // large for a float. A misspelt key such as "lenght" is refused, as it would otherwise
    // silently leave the default in place.
    const Case clips[] = {
        {R"({"name": 3})", "\"name\" must be a non-empty text"},
        {R"([1, 2])", "must be a JSON object"},
        {R"({"name": "A", "lenght": 1})", "unknown key \"lenght\""},
        {R"({"name": "A", "length": "long"})",
         "animation clip 'A': \"length\" must be a number of seconds above 0"},
        {R"({"name": "A", "length": 1e-60})", "above 0"},
        {R"({"name": "A", "loop": "yes"})", "\"loop\" must be true or false"},
        {R"({"name": "A", "tracks": {"property": "position"}})", "\"tracks\" must be a list"},
        {R"({"name": "A", "tracks": [7]})", "tracks[0]: must be a JSON object"},
        {R"({"name": "A", "tracks": [{"path": 3, "property": "position", "keys": [[0,0,0,0]]}]})",
         "\"path\""},
        {R"({"name": "A", "tracks": [{"property": 1, "keys": [[0,0,0,0]]}]})", "\"property\""},
        {R"({"name": "A", "tracks": [{"property": "position", "keys": 5}]})", "\"keys\" must be a list"},
        {R"({"name": "A", "tracks": [{"property": "position", "keys": [[0,1e300,0,0]]}]})",
         "each key must be"},
        {R"({"name": "A", "tracks": [{"property": "position", "keys": [[-1,0,0,0]]}]})", "0 or more"},
        {R"({"name": "A", "events": [{"time": "soon", "operation": "X"}]})", "events[0]: \"time\""},
        {R"({"name": "A", "events": [{"time": 1, "operation": 4}]})", "\"operation\""},
        {R"({"name": "A", "events": [{"time": 1, "operation": "X", "arg": 1}]})", "unknown key \"arg\""},
    };
    for (const auto& c : clips) {
        std::string error;
        EXPECT_FALSE(AnimationClip::FromJson(Json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.words), std::string::npos) << c.json << " gave " << error;
    }
    AnimationClip idle;
    idle.SetName("Idle");
    // Knows "Idle" alone, so the case whose blend uses that clip fails on its short "at" and not
    // on a missing clip.
    auto find = [&](const std::string& n) -> AnimationClip* {
        return n == "Idle" ? &idle : nullptr;
    };
    // Names have to be unique among the parameters of a controller and among the states of a
    // layer; otherwise a transition or a condition could mean either of two.
    const Case controllers[] = {
        {R"({"name": "C", "layer": []})", "unknown key \"layer\""},
        {R"({"name": "C", "parameters": [{"name": "P", "type": "float", "default": "x"}]})", "\"default\""},
        {R"({"name": "C", "parameters": [{"name": "P", "type": "float"}, {"name": "P", "type": "int"}]})",
         "declared twice"},
        {R"({"name": "C", "layers": [{"name": 5}]})", "layers[0]: \"name\""},
        {R"({"name": "C", "layers": [{"weight": 2}]})", "\"weight\" must be a number from 0 to 1"},
        {R"({"name": "C", "layers": [{"states": [{"name": "S", "speed": "fast"}]}]})", "\"speed\""},
        {R"({"name": "C", "layers": [{"states": [{"name": "S"}, {"name": "S"}]}]})", "given twice"},
        {R"({"name": "C", "layers": [{"states": [{"name": "S", "clip": 3}]}]})",
         "a clip is given by its name"},
        {R"({"name": "C", "layers": [{"states": [{"name": "S", "blend": {"x": 1}}]}]})", "blend: \"x\""},
        {R"({"name": "C", "layers": [{"states": [{"name": "S", "blend": {"motions": [{"at": [0], "clip": "Idle"}]}}]}]})",
         "each motion needs \"at\""},
        {R"({"name": "C", "layers": [{"states": [{"name": "S"}], "default": 1}]})", "\"default\""},
        {R"({"name": "C", "layers": [{"states": [{"name": "S"}], "transitions": [{"to": 1}]}]})", "\"to\""},
        {R"({"name": "C", "layers": [{"states": [{"name": "S"}], "transitions": [{"to": "S", "exitTime": "end"}]}]})",
         "\"exitTime\""},
        {R"({"name": "C", "layers": [{"states": [{"name": "S"}], "transitions": [{"to": "S", "conditions": 1}]}]})",
         "\"conditions\" must be a list"},
    };
    for (const auto& c : controllers) {
        std::string error;
        EXPECT_FALSE(AnimatorController::FromJson(Json::parse(c.json), find, error)) << c.json;
        EXPECT_NE(error.find(c.words), std::string::npos) << c.json << " gave " << error;
    }
}

} // namespace

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Two copies of one model on one controller, side by side: one poses always, the other only
// while a camera shows it. Whatever the camera does, the culled one keeps the same states,
// times and events, and shows the always-posed one's pose whenever it is seen.
struct CullingFixture : Fixture {
    engine::GameObject* camera = nullptr;
    Animator* always = nullptr;
    Animator* culled = nullptr;

    void SetUp() override {
        world.AddSystem(std::make_unique<engine::AnimationSystem>());
        // Culling depends on what a camera shows, so this fixture needs rendering besides
        // animation.
        world.AddSystem(std::make_unique<engine::RenderSystem>());
        // Walk swings the arm and the leg; Run moves the leg only, so the arm keeps Walk's last
        // pose while running. Wave (an upper layer) turns the head and shows a badge.
        AddClip(Json::parse(R"({"name": "Walk", "length": 1, "loop": true, "tracks": [
            {"path": "Arm", "property": "rotation", "keys": [[0, -30,0,0], [0.5, 30,0,0], [1, -30,0,0]]},
            {"path": "Leg", "property": "rotation", "keys": [[0, 20,0,0], [0.5, -20,0,0], [1, 20,0,0]]}],
            "events": [{"time": 0.25, "operation": "PowerEffect"}]})"));
        // Run also moves the leg's position, from 0 up to 0.4, so a catch-up has to restore
        // positions as well as rotations.
        AddClip(Json::parse(R"({"name": "Run", "length": 0.6, "loop": true, "tracks": [
            {"path": "Leg", "property": "rotation", "keys": [[0, 45,0,0], [0.3, -45,0,0], [0.6, 45,0,0]]},
            {"path": "Leg", "property": "position", "keys": [[0, 0,0,0], [0.6, 0,0.4,0]]}]})"));
        // The badge is shown from the start of the wave and hidden from 0.5 s on, while the head
        // goes on turning until 0.8 s.
        AddClip(Json::parse(R"({"name": "Wave", "length": 0.8, "tracks": [
            {"path": "Head", "property": "rotation", "keys": [[0, 0,0,0], [0.4, 0,40,0], [0.8, 0,10,0]]},
            {"path": "Badge", "property": "active", "keys": [[0, 1], [0.5, 0]]}]})"));
        // The base layer follows the Run flag both ways without waiting for a clip to end. The
        // upper layer has full weight, but its Rest state has no clip and so leaves the base pose
        // alone until the Wave trigger; after one play it returns to Rest.
        MakeController(Json::parse(R"({"name": "Walker",
            "parameters": [{"name": "Run", "type": "bool"}, {"name": "Wave", "type": "trigger"}],
            "layers": [{"name": "Base", "default": "Walk",
                "states": [{"name": "Walk", "clip": "Walk"}, {"name": "Run", "clip": "Run"}],
                "transitions": [{"from": "Walk", "to": "Run", "conditions": [{"parameter": "Run", "mode": "if"}]},
                                {"from": "Run", "to": "Walk", "conditions": [{"parameter": "Run", "mode": "ifnot"}]}]},
                {"name": "Upper", "weight": 1, "default": "Rest",
                 "states": [{"name": "Rest"}, {"name": "Wave", "clip": "Wave"}],
                 "transitions": [{"from": "Any", "to": "Wave", "conditions": [{"parameter": "Wave", "mode": "if"}]},
                                 {"from": "Wave", "to": "Rest", "exitTime": 1}]}]})"));
        camera = &world.CreateObject("Camera");
        camera->AddComponent<engine::Camera>();
        // Both models stand 10 units ahead of the camera, two to either side, so one view takes in
        // both and turning round loses both.
        always = &Model("Always", {-2, 0, 10});
        culled = &Model("Culled", {2, 0, 10});
        culled->cullingMode = engine::AnimatorCullingMode::CullUpdateTransforms;
    }
    // Builds the object the clips expect: their paths name these parts, which are children of the
    // animator's object. The renderers give the camera something to see.
    Animator& Model(const std::string& name, Vector3 at) {
        Animator& a = Spawn();
        a.Owner().SetName(name);
        a.Owner().GetTransform().SetPosition(at);
        for (const char* part : {"Arm", "Leg", "Head", "Badge"}) {
            auto& p = world.CreateObject(part, &a.Owner());
            // One unit up; with half the diagonal of a unit cube, about 0.866, this gives the
            // bounds radius of about 1.866 expected in the last test.
            p.GetTransform().SetLocalPosition({0, 1, 0});
            p.AddComponent<engine::MeshRenderer>();
        }
        return a;
    }
    // Looks at both models (true) or away from them.
    void Look(bool atThem) {
        // A yaw of 180 degrees puts the models, at z 10, behind the camera.
        camera->GetTransform().SetRotation(Quaternion::Euler(0, atThem ? 0.0f : 180.0f, 0));
    }
    // The child is dereferenced unchecked, so the name has to be one of the parts made in Model.
    GameObject& Part(Animator& a, const char* name) { return *a.Owner().FindChild(name); }
    // Compares what has to go on even when the model is not seen: states, time, event calls and
    // the shown or hidden badge. The rotations are left out, since those may lag behind.
    void ExpectSameAsAlways(const std::string& when) {
        EXPECT_EQ(culled->CurrentState(0), always->CurrentState(0)) << when;
        EXPECT_EQ(culled->CurrentState(1), always->CurrentState(1)) << when;
        EXPECT_FLOAT_EQ(culled->NormalizedTime(0), always->NormalizedTime(0)) << when;
        EXPECT_EQ(culled->Owner().GetComponent<EventCounter>()->calls,
                  always->Owner().GetComponent<EventCounter>()->calls)
            << when;
        EXPECT_EQ(Part(*culled, "Badge").ActiveSelf(), Part(*always, "Badge").ActiveSelf())
            << "what parts are shown is kept up: " << when;
    }
    // Compares the parts that clips turn or move; the badge is just switched on and off and is
    // covered by ExpectSameAsAlways.
    void ExpectSamePose(const std::string& when) {
        for (const char* part : {"Arm", "Leg", "Head"}) {
            const engine::Transform& a = Part(*always, part).GetTransform();
            const engine::Transform& c = Part(*culled, part).GetTransform();
            EXPECT_LT(Quaternion::Angle(a.LocalRotation(), c.LocalRotation()), 1e-3f) << part << ", " << when;
            EXPECT_EQ(a.LocalPosition(), c.LocalPosition()) << part << ", " << when;
        }
    }
    // Makes the same change to both animators between the same two frames, so any difference that
    // follows comes from culling.
    void Both(const std::function<void(Animator&)>& act) {
        act(*always);
        act(*culled);
    }
};

TEST_F(CullingFixture, UnseenItKeepsPlayingWithoutPosingAndShowsTheRightPoseWhenSeenAgain) {
    Look(true);
    for (int i = 0; i < 5; ++i)
        world.Frame(0.05f);
    ExpectSamePose("seen");
    Look(false);
    world.Frame(0.05f);
    // The rotations at which the arm and leg stopped; they have to stay exactly these until the
    // model is seen again.
    const Quaternion arm = Part(*culled, "Arm").GetTransform().LocalRotation();
    const Quaternion leg = Part(*culled, "Leg").GetTransform().LocalRotation();
    // Unseen: walk on, break into a run, wave (its badge shows and hides), stop running.
    for (int i = 0; i < 40; ++i) {
        if (i == 5)
            Both([](Animator& a) { a.SetBool("Run", true); });
        // The wave lasts 0.8 s, or 16 frames of 0.05 s, and hides the badge after about 10. It is
        // thus over before running stops at frame 30, and the badge changes while unseen.
        if (i == 12)
            Both([](Animator& a) { a.SetTrigger("Wave"); });
        if (i == 30)
            Both([](Animator& a) { a.SetBool("Run", false); });
        world.Frame(0.05f);
        ExpectSameAsAlways("unseen frame " + std::to_string(i));
        // The times have moved on but the parts have not been posed to match.
        EXPECT_TRUE(culled->PoseBehind());
        EXPECT_EQ(Part(*culled, "Arm").GetTransform().LocalRotation(), arm) << "unseen frame " << i;
        EXPECT_EQ(Part(*culled, "Leg").GetTransform().LocalRotation(), leg) << "unseen frame " << i;
    }
    // Makes sure events did fire, as the equal counts checked above would also hold if both were
    // 0.
    EXPECT_GT(always->Owner().GetComponent<EventCounter>()->calls, 1);
    Look(true);
    // One frame has to make up for everything missed, with no visible frame in an old pose.
    world.Frame(0.05f);
    EXPECT_FALSE(culled->PoseBehind());
    ExpectSamePose("seen again after walking");
    // Seen again while running: the arm shows the walk's last swing, not the pose it was
    // last given.
    Look(false);
    // The switch from Walk to Run happens unseen. Run has no track for the arm, so sampling the
    // current state alone would leave the arm where it was last posed; the swing at which Walk was
    // left has to be applied too.
    Both([](Animator& a) { a.SetBool("Run", true); });
    for (int i = 0; i < 7; ++i)
        world.Frame(0.05f);
    Look(true);
    world.Frame(0.05f);
    ExpectSamePose("seen again while running");
}

// The camera turns after the animation, as a chase camera does in its late callback: the
// culled model is posed before drawing all the same.
class TurnCamera : public engine::Component {
public:
    static constexpr const char* TypeName = "TurnCamera";
    static void Describe(engine::TypeBuilder<TurnCamera>&) {}
    // Does nothing until the test sets turn, so the camera first stays turned away and the model
    // falls behind.
    void LateUpdate() override {
        if (turn)
            GetTransform().SetRotation(Quaternion::Euler(0, 0, 0));
    }
    bool turn = false;
};

TEST_F(CullingFixture, ACameraThatTurnsLateStillSeesTheRightPose) {
    // The type has to be known to the world before a component of it is added.
    world.Types().Add<TurnCamera>();
    auto& turner = camera->AddComponent<TurnCamera>();
    Look(false);
    for (int i = 0; i < 9; ++i)
        world.Frame(0.05f);
    EXPECT_TRUE(culled->PoseBehind());
    turner.turn = true;
    // Within this one frame the animation runs with the camera still turned away, then LateUpdate
    // turns it to the models. The pose has to be caught up after that.
    world.Frame(0.05f);
    EXPECT_FALSE(culled->PoseBehind()) << "caught up before drawing";
    ExpectSamePose("turned to in the late callbacks");
}

TEST_F(CullingFixture, PartialLayersPoseEveryFrameAndDisablingCatchesUp) {
    Look(false);
    world.Frame(0.05f);
    Both([](Animator& a) {
        a.SetTrigger("Wave");
        // Below full weight the result depends on the pose already there, so a frame left out
        // could not be made up later from the clip times alone.
        a.SetLayerWeight(1, 0.5f);
    });
    // A half-weight layer blends from the frame before: posed unseen too.
    for (int i = 0; i < 4; ++i) {
        world.Frame(0.05f);
        EXPECT_FALSE(culled->PoseBehind()) << i;
        ExpectSamePose("half-weight layer, frame " + std::to_string(i));
    }
    // At full weight the layer replaces what lies below it, so the pose can be worked out later
    // and skipping starts again.
    Both([](Animator& a) { a.SetLayerWeight(1, 1.0f); });
    for (int i = 0; i < 4; ++i)
        world.Frame(0.05f);
    EXPECT_TRUE(culled->PoseBehind());
    // No frame runs after this: switching the animator off has to bring the pose up to date at
    // once, because a disabled animator would not get to it later.
    Both([](Animator& a) { a.SetEnabled(false); });
    EXPECT_FALSE(culled->PoseBehind());
    ExpectSamePose("disabled: the pose it had");
    // Each part stands a unit up and its unit mesh reaches half a diagonal further.
    EXPECT_NEAR(culled->BoundsRadius(), 1.0f + 0.5f * std::sqrt(3.0f), 1e-4f);
}

} // namespace
